/*
 * Checks how score units become points, how the bubbles showing them are coloured and removed, and
 * how the gradient and particle components behave. SetScore on a chip or a cell adds to the
 * session's score and spawns a bubble from the ScoreBubble template if there is one. The bubble
 * tints its text through a Gradient and lives as long as its clip plays. Tests needing a known
 * lifetime build their own template; the others use the one the content provides.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chips/Gradient.h"
#include "chips/ParticleEffect.h"
#include "chips/ScoreBubble.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/TestWorld.h"

namespace {

// Returns null for no bubble and also for several, so callers notice a duplicate as well as a
// missing one.
ScoreBubble* OnlyBubble(TestWorld& w) {
    auto all = w.scene.FindObjectsOfType<ScoreBubble>();
    return all.size() == 1 ? all.front() : nullptr;
}

// Points are round(10 x s), halves going to the even neighbour.
TEST(SetScore, TurnsScoreUnitsIntoPointsHalvesToEven) {
    struct Case {
        float s;
        int points;
    };
    // 0.25 and 0.75 are the real ties: they are exact in binary, giving 2.5 -> 2 and 7.5 -> 8.
    // 0.125 and 0.625 give 1.25 and 6.25, which round down in the ordinary way.
    for (Case k : {Case{0.3f, 3}, Case{0.25f, 2}, Case{0.75f, 8}, Case{1, 10}, Case{0.125f, 1},
                   Case{0.625f, 6}, Case{0, 0}}) {
        SCOPED_TRACE(k.s);
        // A fresh world for each case, because the score accumulates within one.
        TestWorld w;
        w.Board({"R-"});
        w.ChipAt(0, 0)->SetScore(k.s);
        EXPECT_EQ(w.session->score, k.points);
        w.SlotAt(1, 0)->SetScore(k.s);
        EXPECT_EQ(w.session->score, 2 * k.points);
    }
}

TEST(SetScore, ScoresEvenWithoutABubbleTemplate) {
    TestWorld w;
    w.Board({"R"});
    // Without the template no bubble can be made, yet the points must still count: 3 from the chip
    // and 10 from the cell.
    w.content->content.erase("ScoreBubble");
    w.ChipAt(0, 0)->SetScore(0.3f);
    w.SlotAt(0, 0)->SetScore(1);
    EXPECT_EQ(w.session->score, 13);
    w.Step();
    EXPECT_TRUE(w.scene.FindObjectsOfType<ScoreBubble>().empty());
}

// A chip's bubble takes the tint of its colour; the universal and uncoloured
// ids keep the template's colours, as does a cell's bubble.
TEST(ScoreBubble, ShowsThePointsAtTheScorerTintedByItsColour) {
    struct Case {
        int id;
        bool tinted;
    };
    for (Case k : {Case{2, true}, Case{5, true}, Case{0, true}, Case{10, false}, Case{-1, false}}) {
        SCOPED_TRACE(k.id);
        TestWorld w;
        w.Board({"R-", "--"});
        engine::GameObject* at = w.SlotAt(1, 1)->gameObject();
        engine::GameObject* bubble = w.content->GetTemplate("ScoreBubble");
        // The template's own colours are read before a bubble exists; they are what an untinted
        // bubble must still show.
        const engine::Color own = bubble->GetComponentInChildren<Gradient>(true)->EndColor;
        const engine::Color ownRim =
            bubble->GetComponentInChildren<engine::TextMesh>(true)->outlineColor;
        ScoreBubble* b = ScoreBubble::Bubbling(3, at, k.id);
        ASSERT_NE(b, nullptr);
        w.Step();
        ASSERT_NE(b->text, nullptr);
        EXPECT_EQ(b->text->text, "3");
        Gradient* g = b->text->GetComponent<Gradient>();
        ASSERT_NE(g, nullptr);
        if (k.tinted) {
            // Indexes the palette only for tinted ids; -1 cast to size_t would be far out of
            // range.
            const engine::Color tint = ScoreBubble::colors[static_cast<std::size_t>(k.id)];
            EXPECT_EQ(g->EndColor, tint);
            EXPECT_EQ(b->text->outlineColor, ScoreBubble::Shade(tint));
        } else {
            EXPECT_EQ(g->EndColor, own);
            EXPECT_EQ(b->text->outlineColor, ownRim);
        }
        // The bubble sits at the scorer's position without being its child, so its parent is the
        // board folder.
        EXPECT_EQ(b->gameObject()->parent(), Slot::folder.get());
        EXPECT_EQ(b->transform().position(), at->transform().position());
        EXPECT_TRUE(b->animationc->isPlaying());
    }
    EXPECT_EQ(ScoreBubble::colors[2], engine::Color(0.3f, 0.8f, 1, 1));
}

TEST(ScoreBubble, ChipAndCellScoresShowBubbles) {
    TestWorld w;
    w.Board({"-B"});
    w.ChipAt(1, 0)->SetScore(0.3f);
    ScoreBubble* b = OnlyBubble(w);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->score, 3);
    EXPECT_EQ(b->colorID, 2);
    // Removed at once so that the next OnlyBubble call finds just the cell's bubble; b dangles
    // until it is assigned again.
    b->gameObject()->scene().DestroyImmediate(b->gameObject());
    w.SlotAt(0, 0)->SetScore(1);
    b = OnlyBubble(w);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->score, 10);
    EXPECT_EQ(b->colorID, -1);
}

// A bubble whose clip is one second long is gone in the frame its clip stops,
// and never lingers with a stopped clip.
TEST(ScoreBubble, RemovesItselfWhenItsClipStops) {
    TestWorld w;
    w.Board({"R"});
    engine::GameObject* t = w.scene.CreateTemplate("ScoreBubble");
    auto* player = t->AddComponent<engine::AnimationPlayer>();
    auto clip = std::make_shared<engine::AnimationClip>("Rise");
    // Keys at 0 and 1 s make the clip one second long, which is the lifetime measured below.
    clip->SetCurve("", engine::AnimProperty::Alpha, {{0, 1}, {1, 0}});
    player->AddClip(clip);
    t->AddComponent<ScoreBubble>();
    w.scene.CreateObject("Label", t)->AddComponent<engine::TextMesh>();
    // Replaces the content's entry, so Bubbling builds its bubble from this template.
    w.content->content["ScoreBubble"] = t;

    engine::Ref<ScoreBubble> b = ScoreBubble::Bubbling(5, w.ChipAt(0, 0)->gameObject(), 0);
    ASSERT_TRUE(b);
    float lived = 0;
    // The Ref turns false once the bubble is destroyed; the 3 s limit ends the loop if that never
    // happens.
    while (b && lived < 3) {
        w.Step();
        lived += w.dt;
        // Tested again because the Step just taken may have removed the bubble.
        if (b) {
            EXPECT_TRUE(b->animationc->isPlaying()) << "still here after its clip stopped";
        }
    }
    EXPECT_FALSE(b);
    EXPECT_NEAR(lived, 1.0f, 2 * w.dt);
}

// Removed after the system's duration plus its particles' lifetime; kept when
// told not to; put under the board when it has no parent.
TEST(ParticleEffect, RemovesItselfAfterDurationPlusLifetime) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill);
        TestWorld w;
        w.Board({"R"});
        engine::GameObject* t = w.scene.CreateTemplate("Sparks");
        auto* ps = t->AddComponent<engine::ParticleSystem>();
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        auto* pe = t->AddComponent<ParticleEffect>();
        pe->sortingLayer = "Effects";
        pe->sortingOrder = 7;
        pe->killAfterLifetime = kill;
        w.AddTemplate(t);

        engine::Ref<engine::GameObject> o = w.content->GetItem("Sparks");
        w.Step();
        ASSERT_TRUE(o);
        EXPECT_EQ(o->parent(), Slot::folder.get());
        auto* system = o->GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(system->sortingLayerName, "Effects");
        EXPECT_EQ(system->sortingOrder, 7);
        // The lifetime is 1 + 0.5 = 1.5 s. With the first frame this reaches about 1.47 s, when
        // the effect must still exist; the next 0.1 s passes the limit.
        w.StepSeconds(1.45f);
        EXPECT_TRUE(o);
        w.StepSeconds(0.1f);
        EXPECT_EQ(static_cast<bool>(o), !kill);
    }
}

// A plain image with a red to blue gradient. The scene inside w owns both components, so the raw
// pointers are valid as long as the fixture is.
class GradientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* o = w.scene.CreateObject("Label");
        o->AddComponent<engine::RectTransform>()->sizeDelta = {100, 40};
        image = o->AddComponent<engine::Image>();
        gradient = o->AddComponent<Gradient>();
        gradient->StartColor = {1, 0, 0, 1};
        gradient->EndColor = {0, 0, 1, 1};
    }
    // Mesh order: lower-left, upper-left, upper-right, upper-right, lower-right, lower-left.
    engine::Color32 At(int vertex) {
        // Builds the mesh anew on each call, so a change to the gradient shows in the next
        // reading.
        return image->BuildMesh()[static_cast<std::size_t>(vertex)].color;
    }
    TestWorld w;
    engine::Image* image = nullptr;
    Gradient* gradient = nullptr;
    const engine::Color32 start = engine::Color32::From({1, 0, 0, 1});
    const engine::Color32 end = engine::Color32::From({0, 0, 1, 1});
};

// Leaves GradientType alone, so this also fixes vertical as the default.
TEST_F(GradientTest, VerticalRunsFromStartAtTheTopToEndAtTheBottom) {
    EXPECT_EQ(At(1), start);
    EXPECT_EQ(At(2), start);
    EXPECT_EQ(At(0), end);
    EXPECT_EQ(At(4), end);
}

TEST_F(GradientTest, HorizontalRunsFromStartOnTheLeftToEndOnTheRight) {
    gradient->GradientType = Gradient::Type::Horizontal;
    EXPECT_EQ(At(0), start);
    EXPECT_EQ(At(1), start);
    EXPECT_EQ(At(2), end);
    EXPECT_EQ(At(4), end);
}

TEST_F(GradientTest, OffsetShiftsTheBlendAndADisabledGradientLeavesTheMeshAlone) {
    // The top edge moves halfway towards the end colour, while the bottom is already at the end
    // colour and stays there.
    gradient->Offset = 0.5f;
    EXPECT_EQ(At(0), end);
    EXPECT_EQ(At(1), engine::Color32::Lerp(end, start, 0.5f));
    gradient->setEnabled(false);
    EXPECT_TRUE(engine::Graphic::Uniform(image->BuildMesh()));
}

TEST(ScoreBubbleTemplate, ItsTextCarriesAGradient) {
    TestWorld w;
    engine::GameObject* t = w.content->GetTemplate("ScoreBubble");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetComponent<ScoreBubble>(), nullptr);
    auto* text = t->GetComponentInChildren<engine::TextMesh>(true);
    ASSERT_NE(text, nullptr);
    // The gradient has to be on the same object as the text, since that is where the tint test
    // looks for it.
    EXPECT_NE(text->GetComponent<Gradient>(), nullptr);
    auto* player = t->GetComponent<engine::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->GetLength(player->defaultClip), 0);
    // A bubble removes itself when its clip stops; with a looping clip it would stay on the board
    // for good.
    EXPECT_EQ(player->GetState(player->defaultClip)->wrapMode, engine::WrapMode::Once);
}

}  // namespace
