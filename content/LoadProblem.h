#pragma once
// One problem found while loading a content file: which file, which field, why.

#include <string>

struct LoadProblem {
    std::string path;
    std::string field;
    std::string reason;

    // "path: field: reason", the form printed for designers.
    std::string ToString() const { return path + ": " + field + ": " + reason; }
};
