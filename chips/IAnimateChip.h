#pragma once
// States which clips a component expects in its chip's clip list.

#include <string>
#include <vector>

class IAnimateChip {
  public:
    virtual ~IAnimateChip() = default;
    virtual std::vector<std::string> GetClipNames() = 0;
};
