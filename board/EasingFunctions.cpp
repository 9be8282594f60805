/*
 * Stateless curves that map progress t to an eased value. The polynomial ones are plain powers:
 * the "out" forms work on the distance to the end, and the "in-out" forms join two halves at t =
 * 0.5. Only easeInOutElastic clamps t, so callers of the others must keep it in range.
 */
#include "board/EasingFunctions.h"

#include <cmath>

#include "engine/Math.h"

namespace {
constexpr float kPi = engine::Mathf::PI;
}

float EasingFunctions::linear(float t) {
    return t;
}
float EasingFunctions::easeInQuad(float t) {
    return t * t;
}
float EasingFunctions::easeOutQuad(float t) {
    return t * (2 - t);
}
float EasingFunctions::easeInOutQuad(float t) {
    // Both halves give 0.5 at t = 0.5, so there is no jump where they meet.
    return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
}
float EasingFunctions::easeInCubic(float t) {
    return t * t * t;
}
float EasingFunctions::easeOutCubic(float t) {
    // u runs from -1 to 0, which mirrors the cubic: t = 0.5 gives -0.125 + 1 = 0.875.
    float u = t - 1;
    return u * u * u + 1;
}
float EasingFunctions::easeInOutCubic(float t) {
    float u = t - 1;
    return t < 0.5f ? 4 * t * t * t : 4 * u * u * u + 1;
}
float EasingFunctions::easeInQuart(float t) {
    return t * t * t * t;
}
float EasingFunctions::easeOutQuart(float t) {
    float u = t - 1;
    return 1 - u * u * u * u;
}
float EasingFunctions::easeInOutQuart(float t) {
    float u = t - 1;
    return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
}
float EasingFunctions::easeInQuint(float t) {
    return t * t * t * t * t;
}
float EasingFunctions::easeOutQuint(float t) {
    float u = t - 1;
    return u * u * u * u * u + 1;
}
float EasingFunctions::easeInOutQuint(float t) {
    float u = t - 1;
    return t < 0.5f ? 16 * t * t * t * t * t : 16 * u * u * u * u * u + 1;
}

float EasingFunctions::easeInElastic(float t) {
    if (t == 0 || t == 1) return t;
    return -(std::pow(2.0f, -10 * t) * std::sin(-4 * kPi * (t + 0.125f)));
}

float EasingFunctions::easeOutElastic(float t) {
    // Without this the curve would end at 1 - 1/1024 instead of exactly 1.
    if (t == 0 || t == 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin(4 * kPi * (t - 0.125f)) + 1;
}

float EasingFunctions::easeInOutElastic(float t) {
    if (t <= 0 || t >= 1) return engine::Mathf::Clamp01(t);
    float u = 2 * t - 1;
    if (u < 0) return 0.5f * std::pow(2.0f, 10 * u) * std::sin(2 * kPi * (u + 0.225f) / 0.9f);
    return 0.5f * std::pow(2.0f, -10 * u) * std::sin(2 * kPi * (u - 0.225f) / 0.9f) + 1;
}
