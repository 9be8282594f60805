#pragma once
// One problem found while loading a content file: which file, which field, why.

#include <map>
#include <string>
#include <vector>

struct LoadProblem {
    std::string path;
    std::string field;
    std::string reason;

    // "path: field: reason", the form printed for designers.
    std::string ToString() const { return path + ": " + field + ": " + reason; }
};

// The lines to print for a list of problems: at most `perFile` for each file,
// then one line saying how many more that file has.
inline std::vector<std::string> Summarize(const std::vector<LoadProblem>& problems,
                                          std::size_t perFile = 20) {
    std::vector<std::string> lines;
    std::map<std::string, std::size_t> seen;
    for (const LoadProblem& p : problems)
        if (++seen[p.path] <= perFile) lines.push_back(p.ToString());
    for (const auto& [path, count] : seen)
        if (count > perFile)
            lines.push_back(path + ": file: " + std::to_string(count - perFile) +
                            (count - perFile == 1 ? " more problem is not shown"
                                                  : " more problems are not shown"));
    return lines;
}
