// A whole move on a live board: a drag, the match it makes, the refill and the
// chain reaction the refill sets off.

#include <gtest/gtest.h>

#include <map>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/TestWorld.h"
#include "view/ControlAssistant.h"

namespace {

class WholeMove : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Screen::SetSize(720, 1280);
        ControlAssistant::swap.Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::Reset();
        ControlAssistant::swap.Reset();
    }
    TestWorld w;
};

TEST_F(WholeMove, ADragMakesAMatchTheBoardRefillsAndTheCascadeResolves) {
    // Top row: generators. Dragging (2, 0) up makes the red three of row 1;
    // once it is gone column 0 falls into a yellow three.
    w.Board({"bpgo", "YGBP", "YBGO", "RRBG", "YORP"});
    ASSERT_TRUE(w.session->FindSolutions().empty());
    w.Play();
    auto* camera = w.scene.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto* control = w.scene.CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
    control->controlCamera = camera;
    w.session->StartTask(w.session->FindingSolutionsRoutine());
    w.StepSeconds(0.5f);
    ASSERT_EQ(w.session->eventCount, 0);

    Chip* dragged = w.ChipAt(2, 0);
    const engine::Vector2 p = camera->WorldToScreenPoint(w.CellPosition(2, 0)).xy();
    engine::Input::BeginFrame();
    engine::Input::OnMouseButton(0, true, p);
    w.Step();
    engine::Input::BeginFrame();
    engine::Input::OnMouseMove(p + engine::Vector2(0, 80));
    w.Step();
    engine::Input::BeginFrame();
    engine::Input::OnMouseButton(0, false, p + engine::Vector2(0, 80));
    w.Step();
    EXPECT_TRUE(w.session->swaping);

    w.StepSeconds(0.5f);
    EXPECT_EQ(w.session->movesCount, 29);
    EXPECT_TRUE(dragged->destroying || !engine::Ref<Chip>(dragged));

    for (int i = 0; i < 60 * 8; ++i) w.Step();

    // The swap, the red three and at least the yellow three that fell together.
    EXPECT_GE(w.session->eventCount, 3);
    EXPECT_GE(w.session->score, 18);
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_TRUE(w.session->FindSolutions().empty());

    // Every cell holds exactly one chip, and every chip is in exactly one cell.
    std::map<Chip*, int> seen;
    for (Slot* s : Slot::AllLive()) {
        if (s->block) continue;
        Chip* c = s->chip();
        ASSERT_NE(c, nullptr) << s->coord.ToString();
        EXPECT_EQ(c->slot.get(), s);
        EXPECT_FALSE(c->destroying);
        EXPECT_TRUE(
            engine::Vector3::ApproxEqual(c->transform().localPosition, engine::Vector3::zero()))
            << s->coord.ToString();
        ++seen[c];
    }
    for (auto& [c, n] : seen) EXPECT_EQ(n, 1);
    EXPECT_EQ(w.scene.FindObjectsOfType<Chip>().size(), seen.size());
}

}  // namespace
