/*
 * Drives an AnimationPlayer by hand and checks the poses, events and play state that come out. The
 * fixture puts the player and an EventLog on one object, so a clip event reaches the log through
 * Invoke, and poses are read back from the transform. Some tests call Advance with a time step,
 * others go through Scene::Update so that the game clock and the destruction at the end of a frame
 * take part. The curves run in straight lines from 0 to 1 second, so expected values can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Collects the clip events that reach the object.
struct EventLog : ComponentOf<EventLog> {
    std::vector<std::string> calls;
    bool Invoke(std::string_view op, const std::any& arg) override {
        // Refuses other names before the cast, since any_cast throws when the argument is not a
        // string.
        if (op != "Note" && op != "SelfDestruct") return false;
        calls.push_back(std::string(op) + ":" + std::any_cast<std::string>(arg));
        // The entry is logged first, because the destruction takes this component with it; nothing
        // after this call may touch a member.
        if (op == "SelfDestruct") gameObject()->scene().DestroyImmediate(gameObject());
        return true;
    }
};

// One second from x = 0 to x = 10 on the player's own object (the empty path), so x is ten times
// the clip time: 0.25 s gives 2.5.
AnimationClip Slide(std::string name, WrapMode wrap) {
    AnimationClip c(std::move(name), wrap);
    c.SetCurve("", AnimProperty::PositionX, {{0, 0}, {1, 10}});
    return c;
}

class AnimationPlayerTest : public ::testing::Test {
  protected:
    // The clock is shared by the whole process, so a time scale of 0 set by one test would
    // otherwise still hold in the next.
    void SetUp() override { Time::Reset(); }
    Scene scene;
    GameObject* obj = scene.CreateObject("chip");
    AnimationPlayer* anim = obj->AddComponent<AnimationPlayer>();
    EventLog* events = obj->AddComponent<EventLog>();
    float x() const { return obj->transform().localPosition.x; }
};

TEST_F(AnimationPlayerTest, OnceClipSamplesInBetweenAndStopsOnItsLastPose) {
    anim->AddClip(Slide("Move", WrapMode::Once));
    ASSERT_TRUE(anim->Play("Move"));
    anim->Advance(0.25f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Move"));
    anim->Advance(1.0f);  // past the end
    EXPECT_NEAR(x(), 10.0f, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying("Move"));
    EXPECT_FALSE(anim->isPlaying());
    // The end of a Once clip rewinds its time to 0 but leaves the last pose on the object.
    EXPECT_FLOAT_EQ(anim->GetTime("Move"), 0.0f);
}

TEST_F(AnimationPlayerTest, LoopingClipKeepsCountingTimeAndWrapsThePose) {
    anim->AddClip(Slide("Flashing", WrapMode::Loop));
    anim->Play("Flashing");
    anim->Advance(2.5f);
    EXPECT_TRUE(anim->IsPlaying("Flashing"));
    // The time itself is not wrapped, just the pose: 2.5 s into a clip of 1 s is posed at 0.5,
    // which gives x = 5.
    EXPECT_NEAR(anim->GetTime("Flashing"), 2.5f, 1e-4f);
    EXPECT_NEAR(x(), 5.0f, 1e-4f);
    // The play position modulo the length is what a finishing cycle waits for.
    anim->SetTime("Flashing", 0);
    anim->Sample();
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
}

TEST_F(AnimationPlayerTest, UpdateUsesGameTimeUnlessUnscaled) {
    anim->AddClip(Slide("Move", WrapMode::Once));
    anim->Play("Move");
    Time::setTimeScale(0);
    scene.Update(0.25f);
    scene.Update(0.25f);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    anim->useUnscaledTime = true;
    // The two frames at time scale 0 are not caught up: this one frame of 0.25 s alone gives 2.5.
    scene.Update(0.25f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
}

TEST_F(AnimationPlayerTest, ChildPathsAndColourCurvesReachTheirTargets) {
    GameObject* arm = scene.CreateObject("SideLeft", obj);
    auto* sr = arm->AddComponent<SpriteRenderer>();
    AnimationClip c("Destroying");
    c.SetCurve("SideLeft", AnimProperty::Scale, {{0, 1}, {1, 0}});
    c.SetCurve("SideLeft", AnimProperty::Alpha, {{0, 1}, {1, 0}});
    // No child has this path; the curve must be passed over without disturbing the other two.
    c.SetCurve("Missing/Child", AnimProperty::PositionX, {{0, 3}, {1, 3}});
    anim->AddClip(c);
    anim->Play("Destroying");
    anim->Advance(0.5f);
    EXPECT_NEAR(arm->transform().localScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(arm->transform().localScale.y, 0.5f, 1e-4f);
    EXPECT_NEAR(sr->color.a, 0.5f, 1e-4f);
}

// The player keeps what it found on a target between frames: a renderer that
// arrives later is faded too, and one destroyed is no longer written.
TEST_F(AnimationPlayerTest, AColourCurveFollowsTheRenderersItsTargetHasNow) {
    GameObject* face = scene.CreateObject("Face", obj);
    auto* first = face->AddComponent<SpriteRenderer>();
    AnimationClip c("Fade");
    c.SetCurve("Face", AnimProperty::Alpha, {{0, 1}, {1, 0}});
    anim->AddClip(c);
    anim->Play("Fade");
    scene.Update(0.25f);
    EXPECT_NEAR(first->color.a, 0.75f, 1e-4f);
    auto* second = face->AddComponent<SpriteRenderer>();
    scene.Update(0.25f);
    EXPECT_NEAR(first->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(second->color.a, 1.0f, 1e-4f) << "only the first renderer is the target's";
    scene.Destroy(first);
    scene.Update(0.25f);  // destroyed at the end of this frame: still written
    scene.Update(0.125f);
    // The clip time is now 3 * 0.25 + 0.125 = 0.875, so alpha is 0.125 and the second renderer has
    // taken the first one's place.
    EXPECT_NEAR(second->color.a, 0.125f, 1e-4f);
}

TEST_F(AnimationPlayerTest, EventsFireOncePerPassWithTheirStringArgument) {
    AnimationClip c = Slide("Pulse", WrapMode::Loop);
    c.AddEvent(0.0f, "Note", "start");
    c.AddEvent(0.5f, "Note", "middle");
    // EventLog returns false for this name; the player must carry on and the log must stay without
    // it.
    c.AddEvent(0.7f, "Unknown", "ignored");
    anim->AddClip(c);
    anim->Play("Pulse");
    anim->Advance(0.4f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Note:start"}));
    anim->Advance(0.2f);  // passes 0.5
    anim->Advance(0.8f);  // wraps at 1.0 (start of the next cycle) and reaches 1.4
    anim->Advance(0.2f);  // passes 1.5
    EXPECT_EQ(events->calls,
              (std::vector<std::string>{"Note:start", "Note:middle", "Note:start", "Note:middle"}));
}

TEST_F(AnimationPlayerTest, AnEventThatDestroysTheObjectEndsTheAdvance) {
    AnimationClip c = Slide("Destroying", WrapMode::Once);
    c.AddEvent(0.5f, "SelfDestruct", "now");
    // Lies inside the same Advance as the event at 0.5, so the player would reach it if it went on
    // after the destruction.
    c.AddEvent(0.6f, "Note", "after");
    anim->AddClip(c);
    anim->Play("Destroying");
    // The Ref turns false once the object is gone, whereas obj would be left dangling.
    Ref<GameObject> alive(obj);
    anim->Advance(1.0f);  // must not touch the freed player
    EXPECT_FALSE(alive);
}

TEST_F(AnimationPlayerTest, CrossFadeBlendsThenStopsTheOldClip) {
    AnimationClip a("Idle", WrapMode::Loop);
    a.SetCurve("", AnimProperty::PositionX, {{0, 0}, {1, 0}});
    AnimationClip b("Away", WrapMode::Loop);
    b.SetCurve("", AnimProperty::PositionX, {{0, 10}, {1, 10}});
    anim->AddClip(a);
    anim->AddClip(b);
    anim->Play("Idle");
    anim->CrossFade("Away", 0.2f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    anim->Advance(0.1f);  // halfway: weights 0.5 / 0.5
    // 0.1 s of a 0.2 s fade: 0.5 * 0 + 0.5 * 10 = 5.
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    anim->Advance(0.1f);
    EXPECT_NEAR(x(), 10.0f, 1e-3f);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Away"));
}

TEST_F(AnimationPlayerTest, PlayStopsOtherClipsAndDefaultIsTheFirstAdded) {
    anim->AddClip(Slide("Awake", WrapMode::Once));
    anim->AddClip(Slide("Hit", WrapMode::Once));
    EXPECT_EQ(anim->defaultClip, "Awake");
    anim->Play();
    anim->Advance(0.3f);
    anim->Play("Hit");
    EXPECT_FALSE(anim->IsPlaying("Awake"));
    EXPECT_FLOAT_EQ(anim->GetTime("Awake"), 0.0f);
    // An unknown name is reported by the return value and leaves the clip that is playing alone.
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(anim->IsPlaying("Hit"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationPlayerTest, TemplateCopiesShareClipsButNotPlayState) {
    GameObject* tpl = scene.CreateTemplate("tpl");
    auto* ta = tpl->AddComponent<AnimationPlayer>();
    ta->AddClip(Slide("Move", WrapMode::Once));
    GameObject* a = scene.Instantiate(*tpl);
    GameObject* b = scene.Instantiate(*tpl);
    auto* pa = a->GetComponent<AnimationPlayer>();
    auto* pb = b->GetComponent<AnimationPlayer>();
    pa->Play("Move");
    pa->Advance(0.5f);
    EXPECT_NEAR(a->transform().localPosition.x, 5.0f, 1e-4f);
    EXPECT_FALSE(pb->IsPlaying("Move"));
    // The same pointer, so the copies share one clip while each keeps its own time.
    EXPECT_EQ(pa->GetClip("Move"), pb->GetClip("Move"));
}

}  // namespace
