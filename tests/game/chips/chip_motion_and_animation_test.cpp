/*
 * Steps chips through frames of a small board and checks where they are, how fast they go, which
 * clip plays and whether they read as busy. The motion tests place a chip off its cell's centre or
 * give it an impulse, start the session with Play and step until it rests; before Play nothing on
 * the board travels. The local position is the distance from the cell's centre, and a movementID
 * other than zero marks a landing. The remaining tests cover clips called by name, clip events,
 * teleporting and the clips the chip templates carry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chips/AnimationAssistant.h"
#include "chips/ChipAnimationEvent.h"
#include "chips/SimpleChip.h"
#include "engine/Log.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/TestWorld.h"

namespace {

engine::Vector3 Offset(const Chip* c) {
    return c->transform().localPosition;
}

// The list is static and shared by all chips, so tests that end with a settled board also ask for
// it to be empty.
bool InBusyList(Chip* c) {
    return Chip::busyList.contains(c);
}

struct FallCase {
    // Ends the generated test name, so it has to be unique and made of letters and digits.
    const char* name;
    float cells;  // starting height above the cell
};

class ChipFall : public ::testing::TestWithParam<FallCase> {};

// The chip accelerates by 20 per second up to 17, stays busy while it travels,
// and lands in the frame in which the offset snaps to zero: half speed, a fresh
// stamp and the "Hit" clip.
TEST_P(ChipFall, AcceleratesCapsAndLandsWithHalfSpeedAndAFreshStamp) {
    TestWorld w;
    w.Board({"-"});
    Chip* c = w.Put(0, 0, "SimpleChipRed");
    const float cell = w.parameters->slot_offset;
    c->transform().localPosition = {0, GetParam().cells * cell, 0};
    // With the counter at 41 the landing must stamp 42, which tells a freshly drawn number from a
    // constant or a count begun anew.
    w.session->lastMovementId = 41;
    w.Play();

    float topSpeed = 0;
    for (int frame = 1; frame < 1000; ++frame) {
        const float before = Offset(c).y;
        w.Step();
        // Speed after this many frames, rebuilt from the frame count instead of read from the
        // chip. At a sixtieth of a second each frame adds a third, so the cap of 17 is reached in
        // frame 51, after about 7.2 units of fall; only the long fall is asked to get there.
        const float speed = std::min(20.0f * static_cast<float>(frame) * w.dt, 17.0f);
        if (c->movementID != 0) {
            EXPECT_EQ(Offset(c), engine::Vector3::zero());
            // The remaining distance was shorter than this frame's travel, so the chip snaps to
            // the centre instead of passing it. The opposite check further down fails if it flies
            // on when it should have landed; together they pin the landing to one exact frame.
            EXPECT_LT(before, speed * w.dt) << "landed before the offset could snap";
            // The landing frame still accelerates first, and the result is then halved: a chip
            // that reaches 17 lands with 8.5.
            EXPECT_NEAR(c->velocity, speed * 0.5f, 1e-3f);
            EXPECT_EQ(c->movementID, 42);
            EXPECT_TRUE(c->IsPlaying("Hit"));
            EXPECT_FALSE(c->busy());
            EXPECT_FALSE(InBusyList(c));
            if (GetParam().cells > 10) {
                EXPECT_FLOAT_EQ(topSpeed, 17.0f);
            }
            return;
        }
        ASSERT_GE(before, speed * w.dt) << "frame " << frame << ": should have landed";
        EXPECT_NEAR(c->velocity, speed, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(before - Offset(c).y, speed * w.dt, 1e-4f) << "frame " << frame;
        EXPECT_TRUE(InBusyList(c)) << "a travelling chip must read as busy";
        topSpeed = std::max(topSpeed, c->velocity);
    }
    FAIL() << "the chip never landed";
}

INSTANTIATE_TEST_SUITE_P(Heights, ChipFall,
                         ::testing::Values(FallCase{"OneCell", 1}, FallCase{"TwelveCells", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gravity hands the chip on near each centre; it lands (stamp, "Hit", half
// speed) only in the last cell.
TEST(ChipMotion, FallsThroughThreeEmptyCellsWithoutLandingInBetween) {
    TestWorld w;
    w.Board({"R",  //
             "-",  //
             "-",  //
             "-"});
    Chip* c = w.ChipAt(0, 3);
    ASSERT_NE(c, nullptr);
    w.Play();

    float lastSpeed = 0;
    for (int frame = 0; frame < 600 && c->movementID == 0; ++frame) {
        w.Step();
        // Leaves before lastSpeed is overwritten, so that it keeps the speed of the last frame in
        // flight.
        if (c->movementID != 0) break;
        EXPECT_FALSE(c->IsPlaying("Hit")) << "frame " << frame;
        EXPECT_GE(c->velocity, lastSpeed) << "slowed down in between, frame " << frame;
        lastSpeed = c->velocity;
    }
    EXPECT_EQ(c->movementID, 1);
    EXPECT_EQ(w.ChipAt(0, 0), c);
    EXPECT_EQ(Offset(c), engine::Vector3::zero());
    EXPECT_TRUE(c->IsPlaying("Hit"));
    // The landing frame may add up to 20 x dt before the halving, which puts the result up to half
    // of that above lastSpeed / 2. The tolerance covers it.
    EXPECT_NEAR(c->velocity, lastSpeed * 0.5f, 20 * w.dt);
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(ChipMotion, NothingMovesWhileTheSessionIsNotPlaying) {
    TestWorld w;
    w.Board({"R-",  //
             "--"});
    Chip* falling = w.ChipAt(0, 1);
    Chip* lifted = w.Put(1, 0, "SimpleChipBlue");
    // In a playing session this offset would be closed by falling, as ChipFall shows; here the
    // chip has to hang where it was put.
    lifted->transform().localPosition = {0, 0.5f, 0};
    Chip* pushed = w.Put(0, 0, "SimpleChipGreen");
    pushed->impulse = {3, 0, 0};

    w.StepSeconds(1);
    EXPECT_EQ(w.ChipAt(0, 1), falling);
    EXPECT_EQ(Offset(falling), engine::Vector3::zero());
    EXPECT_EQ(Offset(lifted), engine::Vector3(0, 0.5f, 0));
    EXPECT_EQ(Offset(pushed), engine::Vector3::zero());
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(ChipMotion, AStrongPushIsCutToLengthFourBeforeItIsApplied) {
    TestWorld w;
    w.Board({"---"});
    Chip* c = w.Put(1, 0, "SimpleChipRed");
    c->impulse = {10, 0, 0};
    w.Play();
    w.Step();
    // Moved by the cut push, then pulled back by the offset it made.
    const float moved = 4 * w.dt;
    // At a sixtieth of a second the cut push moves the chip 4 / 60 = 0.0667 and the pull takes
    // back 0.0667 / 60 = 0.0011, leaving 0.0656. An uncut push of 10 would give about 0.164, and
    // the tight tolerance also notices a pull worked out before the move.
    EXPECT_NEAR(Offset(c).x, moved - moved * w.dt, 1e-6f);
    EXPECT_TRUE(c->busy());
}

TEST(ChipMotion, APushedChipFliesOffAndSettlesBackInItsCell) {
    TestWorld w;
    w.Board({"---"});
    Chip* c = w.Put(1, 0, "SimpleChipRed");
    c->impulse = {3, 2, 0};
    w.Play();
    float farthest = 0;
    for (int i = 0; i < 600; ++i) {
        w.Step();
        farthest = std::max(farthest, Offset(c).magnitude());
        // Both conditions are asked for, so the loop does not stop in a frame where the chip is
        // centred but still busy, or free but still off centre.
        if (!c->busy() && Offset(c).magnitude() == 0) break;
    }
    // Without this a chip that ignored the push would pass, since the checks below also hold for
    // one that never left its cell.
    EXPECT_GT(farthest, 0.05f);
    EXPECT_EQ(w.ChipAt(1, 0), c);
    EXPECT_EQ(Offset(c), engine::Vector3::zero());
    EXPECT_EQ(c->impulse, engine::Vector3::zero());
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(ChipMotion, ARestingChipThatLostItsCellDestroysItself) {
    TestWorld w;
    w.Board({"R"});
    // A Ref turns false once its object is gone, so the last check can ask about the chip after
    // its destruction; a raw pointer would dangle there.
    engine::Ref<Chip> c = w.ChipAt(0, 0);
    // Detaching leaves the chip object alive without a slot. The next playing frame has to notice
    // that and start the destruction, which then takes some further frames.
    c->ParentRemove();
    w.Play();
    w.Step();
    EXPECT_TRUE(c->destroying);
    w.StepSeconds(1);
    EXPECT_FALSE(c);
}

// Radius 5, force 10: the push is d x force x ((radius - |d|) / radius)^2.
TEST(AnimationAssistantExplode, PushesGrowWithDistanceAndFadeAtTheRim) {
    TestWorld w;
    w.Board({"RGBYPO"});
    ASSERT_NE(AnimationAssistant::main, nullptr);
    // Two and a half units left of the first cell on the same row, so the distances grow with x
    // and the push has no vertical part.
    const engine::Vector3 center = w.CellPosition(0, 0) - engine::Vector3(2.5f, 0, 0);
    // No frame is stepped in this test, so the impulses are read just as Explode left them, before
    // motion can cut or fade them.
    AnimationAssistant::main->Explode(center, 5, 10);

    for (int x = 0; x < 6; ++x) {
        SCOPED_TRACE(x);
        Chip* c = w.ChipAt(x, 0);
        engine::Vector3 d = c->transform().position() - center;
        float m = d.magnitude();
        if (m > 5) {
            EXPECT_EQ(c->impulse, engine::Vector3::zero());
            continue;
        }
        // The factor falls from 1 at the centre to 0 at the rim, while d grows, so the push is
        // strongest at a third of the radius: about 7.4 at distance 1.67, 6.25 at 2.5, and nothing
        // at 5.
        float k = (5 - m) / 5;
        EXPECT_NEAR(c->impulse.x, d.x * 10 * k * k, 1e-4f);
        EXPECT_EQ(c->impulse.y, 0);
    }
    // 2.5 from the centre: a quarter of d x force.
    EXPECT_NEAR(w.ChipAt(0, 0)->impulse.x, 2.5f * 10 * 0.25f, 1e-4f);
    EXPECT_EQ(w.ChipAt(5, 0)->impulse, engine::Vector3::zero());

    Chip* atCenter = w.ChipAt(2, 0);
    // Cleared because the first explosion may have left a push here. A chip exactly at the centre
    // has d = 0, so its push has to come out as zero and not as the result of dividing by the
    // distance.
    atCenter->impulse = {};
    AnimationAssistant::main->Explode(atCenter->transform().position(), 5, 10);
    EXPECT_EQ(atCenter->impulse, engine::Vector3::zero());
}

TEST(ChipClips, SetUpPlaysAwakeAndUnknownNamesDoNothing) {
    TestWorld w;
    w.Board({"-"});
    Chip* c = w.Put(0, 0, "SimpleChipRed");
    EXPECT_TRUE(c->IsPlaying("Awake"));
    c->Play("NoSuchClip");
    EXPECT_TRUE(c->IsPlaying("Awake"));
    EXPECT_FALSE(c->IsPlaying("NoSuchClip"));
    c->Stop("NoSuchClip");
    c->Complete("NoSuchClip");
    // Without a name the question is whether any clip plays: Awake has outlived the Stop and
    // Complete calls for an unknown name.
    EXPECT_TRUE(c->IsPlaying());
}

TEST(ChipClips, RegistrationSkipsEmptyEntriesAndKeepsTheFirstOfTwoNames) {
    TestWorld w;
    auto first = std::make_shared<engine::AnimationClip>("First");
    first->SetCurve("", engine::AnimProperty::Alpha, {{0, 1}, {1, 0}});
    auto second = std::make_shared<engine::AnimationClip>("Second");
    engine::GameObject* t = w.scene.CreateTemplate("ClipProbe");
    Chip* chip = t->AddComponent<Chip>();
    // One good entry, one without a clip and one that repeats a name. Only the first may reach the
    // player, and the two skipped entries together give a single warning.
    chip->clips_serialized = {Clip("Hit", first), Clip("Empty"), Clip("Hit", second)};
    t->AddComponent<engine::AnimationPlayer>();
    t->AddComponent<SimpleChip>();
    w.AddTemplate(t);
    w.Board({"-"});

    std::vector<std::string> warnings;
    int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
    });
    Chip* c = w.Put(0, 0, "ClipProbe");
    // Ended right after the chip is built, since the callback writes to a local vector and only
    // warnings from registration should count.
    engine::Log::Unsubscribe(sub);

    EXPECT_EQ(c->anim->clipCount(), 1);
    EXPECT_EQ(c->anim->GetClip("Hit"), first);
    EXPECT_FALSE(c->anim->HasClip("Empty"));
    EXPECT_EQ(warnings.size(), 1u);
    // Clips compare by name alone, whatever animation they carry. The template test below relies
    // on this when it searches with Clip(name).
    EXPECT_EQ(Clip("Hit"), Clip("Hit", second));
    EXPECT_NE(Clip("Hit"), Clip("Empty"));
}

// The flash finishes its cycle: near the start of a cycle it stops after one
// frame, in the middle it runs on until the cycle wraps.
TEST(ChipClips, CompleteLetsAFlashFinishItsCycle) {
    struct Case {
        float at;
        float stillPlayingAfter;  // seconds; < 0 for none
    };
    for (Case k : {Case{0.05f, -1}, Case{0.5f, 0.25f}}) {
        SCOPED_TRACE(k.at);
        TestWorld w;
        w.Board({"R"});
        Chip* c = w.ChipAt(0, 0);
        c->Play("Flashing");
        const float length = c->anim->GetLength("Flashing");
        // The clip must be longer than the start time plus the wait, or it would wrap before the
        // first check: more than 0.75 seconds for the case that starts at 0.5.
        ASSERT_GT(length, k.at + k.stillPlayingAfter);
        c->anim->SetTime("Flashing", k.at);
        c->Complete("Flashing");
        if (k.stillPlayingAfter < 0) {
            w.Step();
            EXPECT_FALSE(c->IsPlaying("Flashing"));
            continue;
        }
        w.StepSeconds(k.stillPlayingAfter);
        EXPECT_TRUE(c->IsPlaying("Flashing"));
        // Runs through the rest of the cycle; the three extra frames absorb rounding around the
        // wrap.
        w.StepSeconds(length - k.at - k.stillPlayingAfter + 3 * w.dt);
        EXPECT_FALSE(c->IsPlaying("Flashing"));
    }
}

TEST(ChipClips, TheHintFlashesUntilTheNextBoardEvent) {
    TestWorld w;
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    // The hint remembers the event count it was given and lasts while the session's count stays
    // the same.
    c->Flashing(w.session->eventCount);
    w.StepSeconds(2);
    EXPECT_TRUE(c->IsPlaying("Flashing"));
    EXPECT_EQ(c->anim->GetState("Flashing")->wrapMode, engine::WrapMode::Loop);
    w.session->EventCounter();
    // A whole clip length, because the flash does not break off at the event but first runs to the
    // end of its current cycle.
    w.StepSeconds(c->anim->GetLength("Flashing") + 0.1f);
    EXPECT_FALSE(c->IsPlaying("Flashing"));
}

// Clip events reach ChipAnimationEvent by name: one clip hands over to the next,
// which removes its object at its end.
TEST(ChipAnimationEvents, ClipEventsCallTheOperationsByName) {
    TestWorld w;
    engine::GameObject* t = w.scene.CreateTemplate("EventProbe");
    auto* player = t->AddComponent<engine::AnimationPlayer>();
    t->AddComponent<ChipAnimationEvent>();
    engine::AnimationClip first("First");
    // A curve that holds the scale at 1 changes nothing to see; its last key gives the clip a
    // length of half a second for the events to fall in.
    first.SetCurve("", engine::AnimProperty::ScaleX, {{0, 1}, {0.5f, 1}});
    first.AddEvent(0.1f, "PlayAnimation", "Second");
    first.AddEvent(0.2f, "SoundShot", "ChipHit");
    engine::AnimationClip second("Second");
    second.SetCurve("", engine::AnimProperty::ScaleX, {{0, 1}, {0.5f, 1}});
    second.AddEvent(0.3f, "DestroySelf");
    player->AddClip(first);
    player->AddClip(second);

    engine::Ref<engine::GameObject> o = w.scene.Instantiate(*t);
    engine::AnimationPlayer* p = o->GetComponent<engine::AnimationPlayer>();
    p->Play("First");
    w.StepSeconds(0.15f);
    EXPECT_TRUE(p->IsPlaying("Second"));
    // Second starts about 0.1 seconds in and removes the object 0.3 later, so at around 0.4; the
    // two waits add up to 0.5. After this p points to a destroyed component and must not be used.
    w.StepSeconds(0.35f);
    EXPECT_FALSE(o);
}

TEST(Teleport, TheChipShrinksAwayAndGrowsBackInTheTargetCell) {
    TestWorld w;
    w.Board({"R--"});
    Chip* c = w.ChipAt(0, 0);
    w.Play();
    AnimationAssistant::main->TeleportChip(c, w.SlotAt(2, 0));
    // The cells change hands inside the call, before a frame has run. Only the shrinking and
    // growing take time, and the chip stays busy for as long as they last.
    EXPECT_EQ(w.ChipAt(2, 0), c);
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
    EXPECT_TRUE(c->busy());
    float smallest = 1;
    for (int i = 0; i < 120 && c->busy(); ++i) {
        w.Step();
        smallest = std::min(smallest, c->transform().localScale.x);
    }
    // Exactly zero, so some frame must end with the chip fully shrunk rather than turn back just
    // short of it.
    EXPECT_EQ(smallest, 0);
    EXPECT_FALSE(c->busy());
    EXPECT_EQ(c->transform().localScale, engine::Vector3::one());
    EXPECT_EQ(Offset(c), engine::Vector3::zero());
}

TEST(Teleport, RefusedIntoAnOccupiedCell) {
    TestWorld w;
    w.Board({"RG"});
    Chip* c = w.ChipAt(0, 0);
    // The refusal shows at once: the chip keeps its cell and was never made busy, so no animation
    // is left to wait for.
    AnimationAssistant::main->TeleportChip(c, w.SlotAt(1, 0));
    EXPECT_EQ(w.ChipAt(0, 0), c);
    EXPECT_FALSE(c->busy());
}

// Every chip kind supplies the clips the game plays by name; the hint loops and
// the destruction ends, since the kinds wait for it.
TEST(ChipTemplates, EveryChipTemplateSuppliesTheClipsTheGameReliesOn) {
    TestWorld w;
    std::vector<std::string> keys = {"Sugar", "Stone"};
    for (const std::string& colour : Chip::chipTypes)
        for (const char* kind : {"SimpleChip", "SimpleBomb", "CrossBomb"})
            keys.push_back(kind + colour);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Chip* chip = w.content->GetTemplate<Chip>(key);
        ASSERT_NE(chip, nullptr);
        ASSERT_NE(w.content->GetTemplate(key)->GetComponent<engine::AnimationPlayer>(), nullptr);
        for (const char* name : {"Awake", "Hit", "Flashing", "Destroying"}) {
            auto it =
                std::find(chip->clips_serialized.begin(), chip->clips_serialized.end(), Clip(name));
            ASSERT_NE(it, chip->clips_serialized.end()) << name;
            ASSERT_NE(it->clip, nullptr) << name;
            if (std::string(name) == "Flashing")
                EXPECT_EQ(it->clip->wrapMode, engine::WrapMode::Loop);
            else
                EXPECT_EQ(it->clip->wrapMode, engine::WrapMode::Once) << name;
            EXPECT_GT(it->clip->length(), 0) << name;
        }
    }
    EXPECT_EQ(w.content->GetTemplate<Chip>("Sugar")->id, Chip::uncoloredId);
    // A coloured template's id is its colour's index in Chip::chipTypes, where Yellow stands at 3.
    EXPECT_EQ(w.content->GetTemplate<Chip>("CrossBombYellow")->id, 3);
}

TEST(ChipTemplates, KindsReportTheirNames) {
    TestWorld w;
    w.Board({"R*+@$"});
    // Picture writes the board in the letters Board reads, so an unchanged board gives back its
    // own text.
    EXPECT_EQ(w.Picture(), std::vector<std::string>{"R*+@$"});
    EXPECT_EQ(w.ChipAt(3, 0)->chipType, "Stone");
    EXPECT_EQ(w.ChipAt(4, 0)->chipType, "Sugar");
    EXPECT_FALSE(w.ChipAt(3, 0)->IsMatcheble());
}

}  // namespace
