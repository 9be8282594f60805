/*
 * Holds the current parameters pointer and supplies shared defaults while it is null.
 */
#include "content/ProjectParameters.h"

ProjectParameters* ProjectParameters::main = nullptr;

const ProjectParameters& ProjectParameters::Current() {
    static const ProjectParameters defaults;
    return main ? *main : defaults;
}
