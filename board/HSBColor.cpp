/*
 * Converts colours between red, green, blue and hue, saturation, brightness, and blends two
 * colours in the second form. FromColor and ToColor work in degrees, six sectors of 60 each, and
 * scale to and from the stored fraction of a turn. Alpha passes through the conversions unchanged,
 * and ToString leaves it out.
 */
#include "board/HSBColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

HSBColor HSBColor::FromColor(engine::Color color) {
    float r = color.r, g = color.g, bl = color.b;
    float mx = std::max({r, g, bl});
    // Black has no saturation to compute; returning here also avoids dividing by a zero mx below.
    if (mx <= 0) return {0, 0, 0, color.a};
    float mn = std::min({r, g, bl});
    float d = mx - mn;
    HSBColor out(0, d / mx, mx, color.a);
    // Greys skip this, since d is 0 and would be a divisor; their hue stays 0.
    if (mx > mn) {
        float H;
        if (g == mx)
            H = 120 + 60 * (bl - r) / d;
        else if (bl == mx)
            H = 240 + 60 * (r - g) / d;
        else
            H = 60 * (g - bl) / d + (g < bl ? 360.0f : 0.0f);
        if (H < 0) H += 360;
        // Degrees to a fraction of a turn (1/360). For r 0, g 0.5, bl 1: H = 240 - 30 = 210, so h
        // is about 0.583.
        out.h = H * 0.0027777778f;
    }
    return out;
}

engine::Color HSBColor::ToColor(HSBColor c) {
    float r = c.b, g = c.b, bl = c.b;
    if (c.s != 0) {
        float H = c.h * 360;
        float mx = c.b;
        float dif = c.b * c.s;
        float mn = mx - dif;
        if (H < 60) {
            r = mx, g = mn + H * dif / 60, bl = mn;
        } else if (H < 120) {
            r = mn - (H - 120) * dif / 60, g = mx, bl = mn;
        } else if (H < 180) {
            r = mn, g = mx, bl = mn + (H - 120) * dif / 60;
        } else if (H < 240) {
            r = mn, g = mn - (H - 240) * dif / 60, bl = mx;
        } else if (H < 300) {
            r = mn + (H - 240) * dif / 60, g = mn, bl = mx;
        } else if (H <= 360) {
            r = mx, g = mn, bl = mn - (H - 360) * dif / 60;
        } else {
            r = g = bl = 0;
        }
    }
    return {engine::Mathf::Clamp01(r), engine::Mathf::Clamp01(g), engine::Mathf::Clamp01(bl), c.a};
}

HSBColor HSBColor::Lerp(HSBColor a, HSBColor b, float t) {
    float h, s;
    // Black carries no meaningful hue or saturation, so the other colour's are taken whole and
    // only brightness and alpha blend.
    if (a.b == 0) {
        h = b.h;
        s = b.s;
    } else if (b.b == 0) {
        h = a.h;
        s = a.s;
    } else {
        s = a.s + (b.s - a.s) * t;
        // A grey end has no hue of its own either; the coloured end's hue holds for the whole
        // blend.
        if (a.s == 0) {
            h = b.h;
        } else if (b.s == 0) {
            h = a.h;
        } else {
            // Hue takes the shorter way round the circle. From 350 to 10 degrees, delta is -340
            // and becomes 20; at t 0.75 the angle is 365, wrapped to 5.
            float from = a.h * 360, to = b.h * 360;
            float delta = std::fmod(to - from, 360.0f);
            if (delta > 180)
                delta -= 360;
            else if (delta < -180)
                delta += 360;
            float angle = from + delta * t;
            if (angle < 0 || angle > 360) {
                angle = std::fmod(angle, 360.0f);
                if (angle < 0) angle += 360;
            }
            h = angle / 360;
        }
    }
    return {h, s, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string HSBColor::ToString() const {
    // The fewest significant digits that read back as the same float, written
    // the same by every C library (the browser build has no floating to_chars).
    auto num = [](float v) {
        char buf[32];
        // Nine significant digits are enough for any finite float, so the loop needs no fallback;
        // 0.1f already stops at one digit.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
            if (std::strtof(buf, nullptr) == v) break;
        }
        return std::string(buf);
    };
    return "H:" + num(h) + " S:" + num(s) + " B:" + num(b);
}
