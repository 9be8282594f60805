#pragma once
// A name-to-clip pair of a chip template. Two pairs are the same entry when
// their names are equal, whatever clip they hold.

#include <string>

#include "engine/anim/AnimationClip.h"

struct Clip {
    std::string name;
    // May be empty: such an entry is skipped when the clips are registered.
    engine::ClipPtr clip;

    Clip() = default;
    explicit Clip(std::string n) : name(std::move(n)) {}
    Clip(std::string n, engine::ClipPtr c) : name(std::move(n)), clip(std::move(c)) {}

    bool operator==(const Clip& o) const { return name == o.name; }
    bool operator!=(const Clip& o) const { return !(*this == o); }
};
