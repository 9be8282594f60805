#include "engine/render/TextMetrics.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {
TextMetrics::Measurer& measurer() {
    static TextMetrics::Measurer m;
    return m;
}

// Measured texts by (text, size, style): labels are measured every frame
// they are laid out or drawn, and their texts seldom change.
struct MeasureKey {
    std::string text;
    int size;
    FontStyle style;
    bool operator==(const MeasureKey&) const = default;
};
struct MeasureKeyHash {
    std::size_t operator()(const MeasureKey& k) const {
        return std::hash<std::string_view>()(k.text) ^
               (static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull) ^
               static_cast<std::size_t>(k.style);
    }
};
constexpr std::size_t kMeasuredLimit = 4096;
std::unordered_map<MeasureKey, Vector2, MeasureKeyHash>& measured() {
    static std::unordered_map<MeasureKey, Vector2, MeasureKeyHash> m;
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
    if (!measurer()) return Estimate(text, fontSize);
    auto& cache = measured();
    MeasureKey key{text, fontSize, style};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Texts that change all the time (a running score) must not grow it forever.
    if (cache.size() >= kMeasuredLimit) cache.clear();
    Vector2 size = measurer()(text, fontSize, style);
    cache.emplace(std::move(key), size);
    return size;
}

void TextMetrics::SetMeasurer(Measurer m) {
    measurer() = std::move(m);
    measured().clear();
}

}  // namespace engine
