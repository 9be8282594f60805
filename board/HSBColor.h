#pragma once
// A colour as hue (fraction of a full turn), saturation, brightness and alpha.

#include <string>

#include "engine/Math.h"

struct HSBColor {
    float h = 0;
    float s = 0;
    float b = 0;
    float a = 0;

    HSBColor() = default;
    HSBColor(float _h, float _s, float _b, float _a) : h(_h), s(_s), b(_b), a(_a) {}
    HSBColor(float _h, float _s, float _b) : HSBColor(_h, _s, _b, 1) {}
    explicit HSBColor(engine::Color c) : HSBColor(FromColor(c)) {}

    static HSBColor FromColor(engine::Color color);
    static engine::Color ToColor(HSBColor hsbColor);
    engine::Color ToColor() const { return ToColor(*this); }
    // t is used as passed, not clamped.
    static HSBColor Lerp(HSBColor a, HSBColor b, float t);
    std::string ToString() const;
};
