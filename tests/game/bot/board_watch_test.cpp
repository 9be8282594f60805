// The bot looks at the board for a moment before it moves: ready and still
// without a break, as a player sees it.

#include <gtest/gtest.h>

#include "bot/BoardWatch.h"
#include "engine/render/Camera.h"
#include "game/session/SessionWorld.h"

namespace {

class Watch : public ::testing::Test {
  public:
    // Public rather than protected, because the case lambdas reach s, camera and watch through a
    // Watch reference, which C++ would refuse for protected members from inside a derived test
    // class.
    void SetUp() override {
        s.StartOn({"RRGR",  //
                   "GBYB"});
        s.StepSeconds(0.5f);
        camera = s.w.scene.CreateObject("WatchCamera")->AddComponent<engine::Camera>();
    }
    // Frames of looking at the board.
    void Look(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The frame runs first, so the watch sees the board as that frame left it.
            s.Step();
            watch.Observe(s.w.session, camera, s.w.dt);
        }
    }
    SessionWorld s;
    engine::Camera* camera = nullptr;
    BoardWatch watch;
};

TEST_F(Watch, SettlesOnlyAfterTheBoardHasBeenReadyForAMoment) {
    // Sixty turns seconds into frames, which holds while dt is a sixtieth of a second; the cast
    // drops any part frame.
    const int settle = static_cast<int>(BoardWatch::kSettleSeconds * 60);
    Look(settle);
    EXPECT_FALSE(watch.Settled());
    Look(2);
    EXPECT_TRUE(watch.Settled());
    watch.Reset();
    EXPECT_FALSE(watch.Settled());
}

TEST_F(Watch, AFrameOfBusyBoardOrAMovingCameraStartsTheLookAgain) {
    struct Case {
        const char* what;
        void (*disturb)(Watch&);
    };
    const Case cases[] = {
        {"a busy chip",
         [](Watch& t) {
             Chip* c = t.s.w.ChipAt(0, 0);
             c->setBusy(true);
             t.Look(1);
             // Freed right after the one observed busy frame, so what keeps the watch unsettled
             // below is the restarted wait and not the chip.
             c->setBusy(false);
         }},
        {"the camera gliding",
         [](Watch& t) {
             t.camera->transform().setPosition(t.camera->transform().position() +
                                               engine::Vector3(0, 0.2f, 0));
             t.Look(1);
         }},
        {"the camera zooming",
         [](Watch& t) {
             t.camera->orthographicSize += 0.5f;
             t.Look(1);
         }},
    };
    for (const Case& c : cases) {
        watch.Reset();
        Look(30);
        ASSERT_TRUE(watch.Settled()) << c.what;
        c.disturb(*this);
        EXPECT_FALSE(watch.Settled()) << c.what;
        Look(10);
        EXPECT_FALSE(watch.Settled()) << c.what;
        // Ten quiet frames are too few and twenty are enough, so this test also bounds
        // kSettleSeconds to roughly a sixth to a third of a second.
        Look(10);
        EXPECT_TRUE(watch.Settled()) << c.what;
    }
}

}  // namespace
