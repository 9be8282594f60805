// The moving decorations where a player sees them in the shipped game: rays
// turning behind the stars won, the sound toggles' tilt in the pause window,
// the glint on the logo, the rays under the current level's button on the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "map/LevelButton.h"
#include "map/ProfileAssistant.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"

namespace {

bool Shown(engine::GameObject* o) {
    // Accepts null, which counts as not shown. An image faded to alpha 0 doesn't count as shown
    // either, even when it is enabled and active.
    auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
    return image && image->enabled() && o->activeInHierarchy() && image->color.a > 0;
}

int Place(engine::GameObject* o) {
    // The position among the parent's children, which is the order interface siblings are drawn
    // in: a lower number lies further back. The element must have a parent.
    const auto& all = o->parent()->children();
    return static_cast<int>(std::find(all.begin(), all.end(), o) - all.begin());
}

TEST(Decorations, RaysTurnBehindEveryStarWonOnTheResultPage) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    // Puts the score right on the third star's threshold, so that all three stars are due without
    // playing for them.
    SessionAssistant::main->score = LevelProfile::main->thirdStarScore;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouWinBestScore"); }, 120));
    g.Seconds(1);  // the stars look at the score twice a second
    const std::string row = "YouWinBestScore/Window/Stars/";
    for (const char* n : {"1", "2", "3"}) {
        SCOPED_TRACE(n);
        engine::GameObject* glow = g.Find(row + "Glow" + n);
        engine::GameObject* star = g.Find(row + "Star" + n);
        ASSERT_NE(glow, nullptr);
        ASSERT_NE(star, nullptr);
        EXPECT_TRUE(Shown(glow));
        EXPECT_EQ(star->GetComponent<engine::Image>()->sprite.name(), "star_full");
        // Behind: drawn before the star.
        EXPECT_LT(Place(glow), Place(star));
        const float before = glow->transform().localEulerAngles.z;
        g.Seconds(0.5f);
        // Half a second should turn the rays by 50 degrees, give or take 2. Adding 360 before fmod
        // covers an angle that wraps: from 340 to 30 the plain difference is -310, which becomes
        // 50.
        EXPECT_NEAR(std::fmod(glow->transform().localEulerAngles.z - before + 360, 360), 50, 2);
    }
}

TEST(Decorations, NoRaysBeforeAStarIsWon) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    // The result page's row, shown with no score at all.
    engine::GameObject* glow = g.Find("YouLose/Window/Stars/Glow1");
    ASSERT_NE(glow, nullptr);
    // The page is switched on directly, without ending the level, so its stars appear while no
    // score has been made. The second that follows gives them time to look at it.
    g.Find("YouLose")->SetActive(true);
    g.Seconds(1);
    EXPECT_FALSE(Shown(glow));
}

TEST(Decorations, ASoundToggleTiltsOneWayThenTheOtherWhileTheGameIsPaused) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
    // Game time stands still here, so a tilt driven by scaled time would never move and the checks
    // below would fail.
    ASSERT_EQ(engine::Time::timeScale(), 0);
    for (const char* button : {"MuteButton", "SoundButton"}) {
        SCOPED_TRACE(button);
        engine::GameObject* icon = g.Find(std::string("Pause/Window/") + button + "/Icon");
        ASSERT_NE(icon, nullptr);
        // The button is tapped twice, and each tap flips the toggle: the first must tilt the icon
        // to negative z, the second to positive.
        for (float side : {-1.0f, 1.0f}) {
            ASSERT_TRUE(g.TapElement(std::string("Pause/Window/") + button));
            float most = 0;
            for (int i = 0; i < 30; ++i) {
                g.Frame();
                const float z = icon->transform().localEulerAngles.z;
                // Keeps the furthest angle with its sign. With most at -15 and side at -1 the
                // product is 15 and passes, while a tilt to the wrong side gives a negative
                // product.
                if (std::fabs(z) > std::fabs(most)) most = z;
            }
            EXPECT_GT(most * side, 10) << "tilted the other way, or not at all";
            // By now the 30 frames, half a second, are over, so the icon must have finished its
            // swing and be back at its normal angle and size.
            EXPECT_NEAR(icon->transform().localEulerAngles.z, 0, 1e-3) << "upright again";
            EXPECT_NEAR(icon->transform().localScale.x, 1, 1e-3);
        }
    }
}

TEST(Decorations, TheLogoGlintsNowAndThenOnRealTime) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    engine::GameObject* glint = g.Find("LevelList/TopBar/Logo/Glint");
    ASSERT_NE(glint, nullptr);
    auto* image = glint->GetComponent<engine::Image>();
    engine::Time::setTimeScale(0);  // real time, not game time
    // Each starts at the opposite end of the alpha range, so the first frame's value can replace
    // it.
    float lo = 1, hi = 0;
    // Four seconds of frames, which must contain both a rest and a glint.
    for (int i = 0; i < 60 * 4; ++i) {
        g.Frame();
        lo = std::min(lo, image->color.a);
        hi = std::max(hi, image->color.a);
    }
    // The time scale is static, so it is set back for whatever runs next.
    engine::Time::setTimeScale(1);
    EXPECT_EQ(lo, 0) << "it rests unseen between glints";
    EXPECT_GT(hi, 0.8f) << "it glints within a round";
}

TEST(Decorations, RaysTurnUnderTheCurrentLevelsButtonOnly) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    // The map's buttons are made on its first frame, so one more is run before they are searched.
    g.Frame();
    const int current = ProfileAssistant::main->local_profile.current_level;
    LevelButton* here = nullptr;
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>()) {
        engine::GameObject* halo = b->gameObject()->Find("Halo");
        ASSERT_NE(halo, nullptr);
        EXPECT_EQ(halo->activeInHierarchy(), b->level == current) << "level " << b->level;
        if (b->level == current) here = b;
    }
    ASSERT_NE(here, nullptr);
    engine::GameObject* halo = here->gameObject()->Find("Halo");
    auto* rays = halo->GetComponent<engine::SpriteRenderer>();
    auto* back = here->gameObject()->Find("BG")->GetComponent<engine::SpriteRenderer>();
    // Sorting order only decides between sprites of the same layer, so the layers are compared
    // first. The rays must then fall strictly between 0 and the button's background: with a
    // background at 2, only 1 would do.
    EXPECT_EQ(rays->sortingLayerValue(), back->sortingLayerValue());
    EXPECT_LT(rays->sortingOrder, back->sortingOrder) << "drawn over the button";
    EXPECT_GT(rays->sortingOrder, 0) << "hidden by the map's picture";
    const float before = halo->transform().rotationZ();
    g.Seconds(0.5f);
    // The same speed as the rays behind the stars, 100 degrees a second, so 50 in half a second.
    EXPECT_NEAR(halo->transform().rotationZ() - before, 50, 2);
}

}  // namespace
