/*
 * Provides the arithmetic on numbers, vectors, colours and rectangles as small value types, all
 * inline. Operations return new values, apart from the compound assignments, which change the left
 * side. Interpolation pins its factor to 0..1 unless the name says Unclamped. Functions that
 * divide by a length first deal with lengths at or near zero, so that they do not produce NaN from
 * a zero vector.
 */
#pragma once
// Small vector, colour and rectangle types shared by every layer.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp(float v, float lo, float hi) {
    // The upper bound is applied last, so it wins if lo is greater than hi.
    return std::min(std::max(v, lo), hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    // A factor outside 0..1 stops at an end: Lerp(10, 20, 1.5) is 20, while LerpUnclamped gives
    // 25.
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself rather than a computed sum, so repeated steps end exactly on it.
    // From 8 towards 10, a step of 3 gives 10 and a step of 1 gives 9.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int RoundToEven(double v) {
    // std::round sends halves away from zero, so 2.5 would become 3; the next line corrects exact
    // halves. Rounding v / 2 and doubling gives an even number: 1.25 rounds to 1, hence 2. The
    // result must fit an int.
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return static_cast<int>(r);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value but does not fall below 1e-6: about 0.001 for
    // values near 1000, and 1e-6 for values near 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float k) const { return {x * k, y * k}; }
    Vector2 operator/(float k) const { return {x / k, y / k}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float k) {
        x *= k;
        y *= k;
        return *this;
    }
    // Exact comparison of the components, with no tolerance for rounding.
    bool operator==(const Vector2& o) const = default;
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give the zero vector instead of a division, so the result is not
        // guaranteed to have length 1.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Unsigned angle in degrees between two directions; 0 when either is zero.
    static float Angle(Vector2 a, Vector2 b) {
        // Multiplying the squared lengths first gets the product of both lengths with a single
        // square root.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the ratio slightly beyond 1, for which acos would return NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d = target - cur;
        float m = d.magnitude();
        // The zero test matters when maxDelta is negative: the first test then fails even at the
        // target, and the step below would divide by zero. From (0, 0) towards (3, 4) by 1, the
        // length is 5 and the result (0.6, 0.8).
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
};
inline Vector2 operator*(float k, Vector2 v) {
    return v * k;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vector2 can be passed wherever a Vector3 is expected, with z
    // set to 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    Vector2 xy() const { return {x, y}; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    Vector3 operator/(float k) const { return {x / k, y / k, z / k}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float k) {
        x *= k;
        y *= k;
        z *= k;
        return *this;
    }
    bool operator==(const Vector3& o) const = default;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // Same cut-off as in Vector2.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // Works as in Vector2, with z counting towards the distance.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    // Equal to within a small tolerance, for "has it arrived" tests.
    static bool ApproxEqual(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};
inline Vector3 operator*(float k, Vector3 v) {
    return v * k;
}

// Rotates a point about the viewing (z) axis, counter-clockwise for positive degrees.
inline Vector3 RotateZ(Vector3 v, float degrees) {
    // Skips the trigonometry, so an unrotated point comes back bit for bit.
    if (degrees == 0.0f) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    // Turning (1, 0) by 90 degrees gives (0, 1), up to rounding; z passes through.
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The default is opaque white, which leaves a colour unchanged when multiplied with it. Channels
// are not limited to 0..1 here; Color32::From does that.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const = default;
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        // Alpha is blended like the other channels, without weighting them. Halfway from clear to
        // white is therefore (0.5, 0.5, 0.5, 0.5), a half-transparent grey.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// 8-bit-per-channel colour, for vertex colours.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32& o) const = default;
    static Color32 From(Color c) {
        // Clamping comes before the conversion, so 1.5 becomes 255 instead of overflowing the
        // byte. Rounding is to nearest: 0.5 gives 127.5 and so 128.
        auto q = [](float v) {
            return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
        };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    static Color32 Lerp(Color32 x, Color32 y, float t) {
        t = Mathf::Clamp01(t);
        // The bytes are promoted to int, so q - p may be negative and fading down works. The cast
        // drops the fraction: halfway from 0 to 255 is 127, not the 128 that From would give.
        auto l = [t](std::uint8_t p, std::uint8_t q) {
            return static_cast<std::uint8_t>(p + (q - p) * t);
        };
        return {l(x.r, y.r), l(x.g, y.g), l(x.b, y.b), l(x.a, y.a)};
    }
};

// Here x and y are the corner with the smallest coordinates, provided width and height are not
// negative.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    bool operator==(const Rect& o) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // All four edges count as inside, so a point on the border between two touching rectangles is
    // in both. A negative width or height contains nothing.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
};

}  // namespace engine
