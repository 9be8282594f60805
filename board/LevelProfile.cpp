/*
 * Defines the static level pointer, which is null until a level is assigned.
 */
#include "board/LevelProfile.h"

std::shared_ptr<LevelProfile> LevelProfile::main;
