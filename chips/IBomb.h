#pragma once
// Base of the bomb kinds: the session finds every bomb on the board by
// enumerating the live IBomb components.

#include "engine/Component.h"

class IBomb : public engine::Component {};
