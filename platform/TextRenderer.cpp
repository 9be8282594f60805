/*
 * Turns strings into white textures through SDL_ttf and keeps them, so a text that stays the same
 * is rasterised once and then only looked up. Without the size 64 normal font opened by the
 * constructor, Get returns null and InstallMeasurer does nothing. Get tries the texture cache,
 * then takes a font from the font cache and renders. EndFrame drops idle textures; ForgetRenderer
 * must run while its renderer still exists, since SDL frees a renderer's textures with it.
 */
#include "platform/TextRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/IdleTextures.h"
#include "engine/render/TextMetrics.h"
#include "platform/SoftQuads.h"

namespace platform {

namespace {
constexpr int kReferenceSize = 64;
// A text not drawn for two seconds is gone from the screen (a page closed, a
// score changed): its texture is made again if it comes back.
constexpr std::uint64_t kIdleFrames = 120;

// Relies on the anchors being numbered left, centre, right within each row: a value of 5 gives 5 %
// 3 = 2, the right edge.
int HorizontalAlign(engine::TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
        case 0:
            return TTF_WRAPPED_ALIGN_LEFT;
        case 1:
            return TTF_WRAPPED_ALIGN_CENTER;
        default:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
}
}  // namespace

TextRenderer::TextRenderer(std::string fontPath) : path_(std::move(fontPath)) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            engine::Log::Warning(std::string("Text is off: SDL_ttf did not start (") +
                                 TTF_GetError() + ")");
            return;
        }
        ttfInited_ = true;
    }
    reference_ = Font(kReferenceSize, engine::FontStyle::Normal);
    if (reference_) referenceBold_ = Font(kReferenceSize, engine::FontStyle::Bold);
    if (!reference_)
        engine::Log::Warning("Font " + path_ + " cannot be opened (" + TTF_GetError() +
                             "); text is not drawn");
}

TextRenderer::~TextRenderer() {
    for (auto& [k, e] : cache_) SDL_DestroyTexture(e.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (ttfInited_) TTF_Quit();
    if (reference_) engine::TextMetrics::SetMeasurer({});
}

void TextRenderer::InstallMeasurer() {
    if (!reference_) return;
    // The lambda below holds bare font pointers, which the destructor closes, so the measurer must
    // not be called after that.
    TTF_Font* normal = reference_;
    TTF_Font* bold = referenceBold_ ? referenceBold_ : reference_;
    engine::TextMetrics::SetMeasurer(
        [normal, bold](const std::string& text, int size, engine::FontStyle st) {
            TTF_Font* ref = st == engine::FontStyle::Bold ? bold : normal;
            int widest = 0, lines = 0;
            std::size_t start = 0;
            while (true) {
                std::size_t end = text.find('\n', start);
                std::string line = text.substr(start, end == std::string::npos ? end : end - start);
                int w = 0, h = 0;
                // An empty line keeps width 0 but still counts in the height, so a text ending in
                // a newline measures one line taller.
                if (!line.empty()) TTF_SizeUTF8(ref, line.c_str(), &w, &h);
                widest = std::max(widest, w);
                ++lines;
                if (end == std::string::npos) break;
                start = end + 1;
            }
            float k = static_cast<float>(size) / kReferenceSize;
            return engine::Vector2{widest * k, lines * TTF_FontLineSkip(ref) * k};
        });
}

TTF_Font* TextRenderer::Font(int size, engine::FontStyle style) {
    auto key = std::make_pair(size, static_cast<int>(style));
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (f)
        TTF_SetFontStyle(f, style == engine::FontStyle::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    // A failed open is stored too, as null, so the file is not tried again for that size and
    // style.
    return fonts_[key] = f;
}

const TextRenderer::Entry* TextRenderer::Get(SDL_Renderer* r, const std::string& text,
                                             int pixelSize, engine::FontStyle style,
                                             engine::TextAnchor align) {
    if (!reference_ || text.empty()) return nullptr;
    int size = std::clamp(pixelSize, 4, 400);
    int h = HorizontalAlign(align);
    // The alignment is in the key because it is baked into the pixels of a text with several
    // lines. The size is the clamped one, so requests for 400 and 500 share an entry.
    auto key = std::make_tuple(r, text, size, static_cast<int>(style), h);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(size, style);
    if (!f) return nullptr;
    // Alignment is a setting of the font, which texts of different alignments share, so it is set
    // before each rendering.
    TTF_SetFontWrappedAlign(f, h);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    Entry e;
    e.texture = CreateReadableTexture(r, s);
    e.w = s->w;
    e.h = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // Map elements do not move, so the pointer stays good until EndFrame or ForgetRenderer removes
    // the entry. Failures returned earlier are not cached and are tried again on the next call.
    return &(cache_[key] = e);
}

void TextRenderer::EndFrame() {
    engine::FreeIdleTextures(cache_, frame_, kIdleFrames,
                             [](const Entry& e) { SDL_DestroyTexture(e.texture); });
}

void TextRenderer::ForgetRenderer(SDL_Renderer* r) {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (std::get<0>(it->first) == r) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
