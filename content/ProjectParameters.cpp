#include "content/ProjectParameters.h"

ProjectParameters* ProjectParameters::main = nullptr;
