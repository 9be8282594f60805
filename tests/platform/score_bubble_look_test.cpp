// Score bubbles on the scene the game builds, as the software renderer draws
// them: a chip's bubble shows the tint of its colour, and its number stands
// out from what is under it, even over a chip of its own colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ShippedScene.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "chips/ScoreBubble.h"
#include "content/ProjectParameters.h"

namespace {

using platform_test::ShippedScene;
using platform_test::Shot;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(SDL_Color c) {
    auto lin = [](Uint8 v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(SDL_Color a, SDL_Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SDL_Color Bytes(engine::Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

// Whether a pixel is the tint, or the tint lightened towards white by at most
// a third (the number's gradient runs from white at its top to the tint at its
// bottom), give or take a little.
bool OnTheTint(SDL_Color c, SDL_Color tint) {
    const double d[3] = {255.0 - tint.r, 255.0 - tint.g, 255.0 - tint.b};
    const double p[3] = {255.0 - c.r, 255.0 - c.g, 255.0 - c.b};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / len2;
    double off = 0;
    for (int i = 0; i < 3; ++i) off = std::max(off, std::fabs(p[i] - t * d[i]));
    return t >= 0.66 && t <= 1.05 && off <= 12;
}

using ScoreBubbleLook = ShippedScene;

TEST_F(ScoreBubbleLook, ANumberShowsItsChipsTintRimmedDarkOverAChipOfItsColour) {
    Open(720, 1280);
    ASSERT_TRUE(PlayStill(1));
    const float cell = ProjectParameters::Current().slot_offset;

    for (int id = 0; id < Chip::colorCount; ++id) {
        SCOPED_TRACE("colour " + std::to_string(id));
        // Over a chip of its own colour where the board has one: the hardest case.
        Chip* under = nullptr;
        for (auto& [coord, slot] : Slot::all)
            if (Chip* c = slot ? slot->chip() : nullptr; c && (!under || c->id == id)) {
                under = c;
                if (c->id == id) break;
            }
        ASSERT_NE(under, nullptr);
        ScoreBubble* b = ScoreBubble::Bubbling(88, under->gameObject(), id);
        ASSERT_NE(b, nullptr);
        Frames(20);  // grown to full size, not fading yet
        ASSERT_NE(b->text, nullptr);
        const SDL_Point centre = OnSurface(b->text->transform().position());
        Shot with = Take();
        b->gameObject()->SetActive(false);
        Shot without = Take();
        scene.Destroy(b->gameObject());

        const SDL_Color tint = Bytes(ScoreBubble::colors[static_cast<std::size_t>(id)]);
        const int half = std::abs(OnSurface({cell / 2, 0, 0}).x - OnSurface({0, 0, 0}).x);
        int tinted = 0, rim = 0, changed = 0;
        for (int y = centre.y - half; y < centre.y + half; ++y)
            for (int x = centre.x - half; x < centre.x + half; ++x) {
                if (with.at(x, y) == without.at(x, y)) continue;
                ++changed;
                const SDL_Color c = with.rgb(x, y);
                tinted += OnTheTint(c, tint);
                rim += Contrast(c, tint) >= 3;
            }
        ASSERT_GT(changed, half * half / 4) << "no bubble drawn at " << centre.x << "," << centre.y;
        EXPECT_GE(tinted, 60) << "pixels of the tint";
        EXPECT_GE(rim, 150) << "dark pixels round the number";
    }
}

}  // namespace
