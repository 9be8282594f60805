#include "platform/web/WebText.h"

#include <algorithm>
#include <map>

#include "engine/render/IdleTextures.h"
#include "engine/render/TextMetrics.h"
#include "platform/web/Browser.h"

namespace platform::web {

namespace {
constexpr int kReferenceSize = 64;
// A text not drawn for two seconds is gone from the screen (a page closed, a
// score changed): its texture is made again if it comes back.
constexpr std::uint64_t kIdleFrames = 120;
}  // namespace

void WebText::InstallMeasurer() {
    // Layout asks for the same texts every frame: keep what the browser said.
    auto cache = std::make_shared<std::map<std::pair<std::string, int>, engine::Vector2>>();
    engine::TextMetrics::SetMeasurer(
        [cache](const std::string& text, int size, engine::FontStyle style) {
            auto key = std::make_pair(text, static_cast<int>(style));
            auto it = cache->find(key);
            if (it == cache->end()) {
                float out[2] = {0, 0};
                match3_text_measure(text.c_str(), kReferenceSize, style == engine::FontStyle::Bold,
                                    out);
                if (cache->size() > 4096) cache->clear();
                it = cache->emplace(key, engine::Vector2{out[0], out[1]}).first;
            }
            return it->second * (static_cast<float>(size) / kReferenceSize);
        });
}

const WebText::Entry* WebText::Get(const std::string& text, int pixelSize, engine::FontStyle style,
                                   engine::TextAnchor align) {
    if (text.empty()) return nullptr;
    int size = std::clamp(pixelSize, 4, 400);
    int h = static_cast<int>(align) % 3;
    auto key = std::make_tuple(text, size, static_cast<int>(style), h);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Entry e;
    int wh[2] = {0, 0};
    e.texture = match3_text_make(text.c_str(), size, style == engine::FontStyle::Bold, h, wh);
    e.w = wh[0];
    e.h = wh[1];
    e.lastUsed = frame_;
    return &(cache_[key] = e);
}

void WebText::EndFrame() {
    engine::FreeIdleTextures(cache_, frame_, kIdleFrames,
                             [](const Entry& e) { match3_texture_free(e.texture); });
}

}  // namespace platform::web
