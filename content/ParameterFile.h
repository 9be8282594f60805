#pragma once
// Reads the tunables (assets/parameters.json) into ProjectParameters. A field with
// a problem keeps its start value.

#include <string>
#include <vector>

#include "content/LoadProblem.h"
#include "content/ProjectParameters.h"

// Returns true when the file was read without any problem.
bool LoadProjectParameters(const std::string& path, ProjectParameters& parameters,
                           std::vector<LoadProblem>& problems);
