/*
 * Checks the small components that move or sort interface objects: the spinning and swaying ones,
 * the two-clip toggle, the clip speed control and the sorting layer setter. Each test sets up an
 * object, steps a UiScene by fixed frames and compares the pose with a value worked out from the
 * elapsed time. Setting the time scale to 0 separates those that run on real time, which keep
 * moving, from those on game time, which must stop. Where a component reads its start pose or clip
 * names early, the test sets these before it becomes active.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/UiScene.h"
#include "ui/AnimationSpeed.h"
#include "ui/LinearAnimatior.h"
#include "ui/PingPongAnimator.h"
#include "ui/Rotate.h"
#include "ui/SetSortingLayer.h"

namespace {

// A one-second clip moving the object's x from 0 to 10.
engine::AnimationClip Slide(const char* name, float from, float to) {
    engine::AnimationClip c(name);
    // The keys lie at 0 and 1 second, so half a second into a slide from 0 to 10 puts x near 5.
    c.SetCurve("", engine::AnimProperty::PositionX, {{0, from}, {1, to}});
    return c;
}

TEST(LinearAnimatiorTest, SpinsAtItsVelocityOnRealTimeAroundTheStartPose) {
    UiScene w;
    engine::GameObject* o = w.scene.CreateObject("Logo");
    // The pose has to be set before AddComponent, which already takes it as the offset: rotZoffset
    // reads 10 below without a frame having passed.
    o->transform().localEulerAngles = {0, 0, 10};
    o->transform().localPosition = {3, 4, 5};
    auto* a = o->AddComponent<LinearAnimatior>();
    a->rotZ = true;
    a->rotZvelocity = 90;
    a->posY = true;
    a->posYampl = 2;
    a->posYfreq = engine::Mathf::PI;  // half a turn per second
    EXPECT_FLOAT_EQ(a->rotZoffset, 10);
    engine::Time::setTimeScale(0);
    w.StepSeconds(1);
    // The expected pose uses the clock itself, not the requested second, so frame rounding does
    // not matter. At t = 1 the angle would be 10 + 90 = 100 degrees.
    const double t = engine::Time::unscaledTime();
    EXPECT_NEAR(o->transform().localEulerAngles.z, 10 + 90 * t, 1e-3);
    EXPECT_NEAR(o->transform().localPosition.y, 4 + 2 * std::sin(engine::Mathf::PI * t), 1e-4);
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, 3);  // untouched axes kept
    EXPECT_FLOAT_EQ(o->transform().localPosition.z, 5);
}

TEST(LinearAnimatiorTest, ScalePhaseIsAddedAfterTheFrequency) {
    UiScene w;
    engine::GameObject* o = w.scene.CreateObject("Button");
    o->transform().localScale = {2, 1, 1};
    auto* a = o->AddComponent<LinearAnimatior>();
    a->sizeX = true;
    a->sizeXampl = 0.5f;
    a->sizeXfreq = 2;
    a->sizeXphase = 1;
    w.Step(30);
    const double t = engine::Time::unscaledTime();
    // The phase is not multiplied by the frequency: the angle is 1 + 2t, not 2(t + 1). After 30
    // frames t is about 0.5, which gives 2 + 0.5 * sin(2), roughly 2.455.
    EXPECT_NEAR(o->transform().localScale.x, 2 + std::sin(1 + 2 * t) * 0.5, 1e-5);
    EXPECT_FLOAT_EQ(o->transform().localScale.y, 1);
}

// It turns the picture on the screen (about the viewing axis), from the world
// pose it starts in, under a turned parent too.
TEST(RotateTest, TurnsAboutTheViewingAxisOnGameTimeOnly) {
    UiScene w;
    engine::GameObject* parent = w.scene.CreateObject("Star");
    parent->transform().localEulerAngles = {0, 0, 30};
    engine::GameObject* o = w.scene.CreateObject("Glow", parent);
    o->transform().localEulerAngles = {0, 0, 15};
    o->AddComponent<Rotate>();
    w.StepSeconds(0.5f);
    const double turned = o->transform().rotationZ();
    // The world angle starts at 30 + 15 = 45 and gains 100 degrees a second, so it is about 95
    // after half a second. One frame is worth about 1.7 degrees, so the tolerance would not hide a
    // missed one.
    EXPECT_NEAR(turned, 45 + 100 * 0.5, 0.5);
    // The parent's 30 degrees come off again, which leaves about 65 in local terms.
    EXPECT_NEAR(o->transform().localEulerAngles.z, turned - 30, 1e-3);
    EXPECT_FLOAT_EQ(o->transform().localEulerAngles.x, 0);
    EXPECT_FLOAT_EQ(o->transform().localEulerAngles.y, 0);
    // A point right of its centre goes round in the plane of the screen.
    const engine::Vector3 p = o->transform().TransformPoint({1, 0, 0});
    const double rad = turned * engine::Mathf::PI / 180;
    EXPECT_NEAR(p.x, std::cos(rad), 1e-3);
    EXPECT_NEAR(p.y, std::sin(rad), 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-5);
    engine::Time::setTimeScale(0);
    w.StepSeconds(1);
    EXPECT_FLOAT_EQ(o->transform().rotationZ(), static_cast<float>(turned));
}

class PingPongTest : public ::testing::Test {
  protected:
    void SetUp() override {
        o = w.scene.CreateObject("Toggle");
        auto* player = o->AddComponent<engine::AnimationPlayer>();
        player->AddClip(Slide("Open", 0, 10));
        player->AddClip(Slide("Close", 10, 0));
        toggle = o->AddComponent<PingPongAnimator>();
        // Fields are content; a copy from a template would bring them along.
        toggle->ping = "Open";
        toggle->pong = "Close";
        // Turned off and on again so that the toggle is enabled with both clip names in place.
        o->SetActive(false);
        o->SetActive(true);
    }
    float x() const { return o->transform().localPosition.x; }
    UiScene w;
    engine::GameObject* o = nullptr;
    PingPongAnimator* toggle = nullptr;
};

TEST(PingPongStartTest, StartsAtTheEndOfPong) {
    UiScene w;
    engine::GameObject* o = w.scene.CreateObject("Toggle");
    o->SetActive(false);
    auto* player = o->AddComponent<engine::AnimationPlayer>();
    player->AddClip(Slide("Open", 0, 10));
    // Ends at 3 and not at 0, so that the end of this clip can be told from the object's untouched
    // position.
    player->AddClip(Slide("Close", 10, 3));
    auto* toggle = o->AddComponent<PingPongAnimator>();
    toggle->ping = "Open";
    toggle->pong = "Close";
    o->SetActive(true);
    EXPECT_EQ(toggle->to, "pong");
    // Holds without a single frame stepped: enabling the object is enough to put it in the final
    // pose.
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, 3);
}

TEST_F(PingPongTest, AHitWhileTheClipRunsIsIgnoredAndClipsKeepMovingWhilePaused) {
    // Puts the toggle by hand at the end of Close, so that the first hit has to play Open from 0.
    toggle->to = "pong";
    toggle->anim->SetTime("Close", 1);
    w.Step();
    toggle->Hit();
    EXPECT_EQ(toggle->to, "ping");
    engine::Time::setTimeScale(0);
    // The clip is half done here, with x near 5, so it is still running when the second hit comes.
    w.StepSeconds(0.5f);
    EXPECT_NEAR(x(), 5, 0.5f);
    toggle->Hit();  // too early: ignored
    EXPECT_EQ(toggle->to, "ping");
    // Brings the total to 1.1 seconds, just past the one-second clip.
    w.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(x(), 10);
    // It stays at the end, with nothing left playing.
    w.StepSeconds(1);
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FALSE(toggle->anim->isPlaying());
    // The same hit sent by name. With no clip running it is accepted, and Close takes x back to 0.
    EXPECT_TRUE(o->SendMessage("Hit"));
    EXPECT_EQ(toggle->to, "pong");
    w.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST(AnimationSpeedTest, StartsAtItsOffsetAndRunsOnRealTime) {
    UiScene w;
    engine::GameObject* o = w.scene.CreateObject("Glow");
    o->SetActive(false);
    auto* player = o->AddComponent<engine::AnimationPlayer>();
    engine::AnimationClip loop = Slide("Loop", 0, 10);
    loop.wrapMode = engine::WrapMode::Loop;
    player->AddClip(loop);
    player->playAutomatically = true;
    auto* speed = o->AddComponent<AnimationSpeed>();
    speed->offset = 0.25f;
    speed->speed = 3;
    speed->realTimeScale = true;
    o->SetActive(true);
    engine::Time::setTimeScale(0);
    w.Step();
    // The test never names the clip; the component has filled in the player's own.
    EXPECT_EQ(speed->state, "Loop");
    EXPECT_FLOAT_EQ(player->GetState("Loop")->speed, 3);
    w.StepSeconds(0.5f);
    // 0.25 of the clip, then half a second of real time, not scaled by `speed`.
    EXPECT_NEAR(o->transform().localPosition.x, 7.5f, 0.2f);
}

TEST(AnimationSpeedTest, WithoutRealTimeThePlayerRunsItAtItsSpeedOnGameTime) {
    UiScene w;
    engine::GameObject* o = w.scene.CreateObject("Glow");
    o->SetActive(false);
    auto* player = o->AddComponent<engine::AnimationPlayer>();
    player->AddClip(Slide("Run", 0, 10));
    auto* speed = o->AddComponent<AnimationSpeed>();
    speed->speed = 2;
    o->SetActive(true);
    w.StepSeconds(0.25f);
    // At speed 2 a quarter of a second covers half the clip, so x is near 5.
    EXPECT_NEAR(o->transform().localPosition.x, 5, 0.4f);
    engine::Time::setTimeScale(0);
    float x = o->transform().localPosition.x;
    w.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, x);
}

TEST(SetSortingLayerTest, PutsTheChosenRendererOnItsLayer) {
    UiScene w;
    engine::GameObject* mesh = w.scene.CreateObject("Mesh");
    auto* sprite = mesh->AddComponent<engine::SpriteRenderer>();
    // The type is left at its default, which picks the sprite renderer on the same object.
    auto* s1 = mesh->AddComponent<SetSortingLayer>();
    s1->sortingLayerName = "Effects";
    s1->sortingOrder = 4;

    engine::GameObject* fx = w.scene.CreateObject("Sparks");
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    auto* s2 = fx->AddComponent<SetSortingLayer>();
    s2->type = SetSortingLayer::SortingLayerType::Particle;
    s2->sortingLayerName = "Top";
    s2->sortingOrder = 2;

    engine::GameObject* trail = w.scene.CreateObject("Trail");
    auto* other = trail->AddComponent<engine::SpriteRenderer>();
    // The object has a sprite renderer but no trail, so a setter that fell back to another
    // renderer would be caught here.
    trail->AddComponent<SetSortingLayer>()->type = SetSortingLayer::SortingLayerType::Trail;

    w.Step();
    EXPECT_EQ(sprite->sortingLayerName, "Effects");
    EXPECT_EQ(sprite->sortingOrder, 4);
    EXPECT_EQ(particles->sortingLayerName, "Top");
    EXPECT_EQ(particles->sortingOrder, 2);
    EXPECT_EQ(other->sortingLayerName, "Default");  // no trail renderer: nothing changes
}

}  // namespace
