#include "engine/render/TextMetrics.h"

#include <algorithm>

namespace engine {

namespace {
TextMetrics::Measurer& measurer() {
    static TextMetrics::Measurer m;
    return m;
}
}  // namespace

Vector2 TextMetrics::Estimate(const std::string& text, int fontSize) {
    int lines = 1, widest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of a UTF-8 sequence
        widest = std::max(widest, ++current);
    }
    float f = static_cast<float>(fontSize);
    return {widest * 0.6f * f, lines * 1.17f * f};
}

Vector2 TextMetrics::Measure(const std::string& text, int fontSize, FontStyle style) {
    if (measurer()) return measurer()(text, fontSize, style);
    return Estimate(text, fontSize);
}

void TextMetrics::SetMeasurer(Measurer m) {
    measurer() = std::move(m);
}

}  // namespace engine
