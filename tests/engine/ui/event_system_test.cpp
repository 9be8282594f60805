/*
 * Feeds mouse and touch input to a canvas of images, buttons and sliders and checks what listeners
 * and pointer queries report. The screen is 720 by 1280 and boxes are placed from the canvas's
 * centre, so one at (0, 0) is centred on pixel (360, 640). A simulated frame records the input
 * first and then updates the scene, which turns it into presses, clicks and drags. Named listeners
 * end in a small audio component found by its object's name, code listeners in lambdas. Screen and
 * Input are shared state, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

// Target of the named listeners. The volume starts at -1, outside the slider's 0 to 1, so a call
// that did not arrive cannot pass for a real value.
struct Audio : ComponentOf<Audio> {
    int mutes = 0;
    float volume = -1;
    bool Invoke(std::string_view op, const std::any& arg) override {
        // The comma operator does the work first and then yields true, which reports the operation
        // as handled.
        if (op == "MuteButton") return ++mutes, true;
        if (op == "ChangeMusicVolume") return volume = std::any_cast<float>(arg), true;
        return false;
    }
};

class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(720, 1280);
        Input::Reset();
        canvasObj->AddComponent<Canvas>();
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        // The object's name must match the first argument the tests give to AddPersistentListener,
        // since the listener looks its target up by that name.
        audio = scene.CreateObject("AudioAssistant")->AddComponent<Audio>();
        // One frame without input lets the new components start before a test sends events.
        scene.Update(0.016f);
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }
    // The Image is needed for more than looks: it carries the raycastTarget flag and makes the box
    // something the pointer can hit.
    GameObject* Box(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }
    // The pointer moves before the button changes, so a press or release happens at p, and the
    // scene sees both in the same update. With both flags false a button pressed earlier stays
    // down, which makes the frame a drag.
    void Frame(bool down, bool up, Vector2 p) {
        Input::BeginFrame();
        Input::OnMouseMove(p);
        if (down) Input::OnMouseButton(0, true, p);
        if (up) Input::OnMouseButton(0, false, p);
        scene.Update(0.016f);
    }
    Scene scene;
    GameObject* canvasObj = scene.CreateObject("Canvas");
    Audio* audio = nullptr;
};

TEST_F(EventSystemTest, PressAndReleaseOverAButtonCallsItsOperationByName) {
    GameObject* b = Box("Mute", canvasObj, {0, 0}, {200, 100});
    auto* button = b->AddComponent<Button>();
    button->AddPersistentListener("AudioAssistant", "MuteButton");
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    Frame(true, false, {360, 640});
    EXPECT_TRUE(button->pressed());
    // The box covers 260 to 460 by 590 to 690, so the pointer has moved but is still inside it,
    // and the release counts as a click.
    Frame(false, true, {380, 650});
    EXPECT_EQ(audio->mutes, 1);
    EXPECT_EQ(clicks, 1);
    // Released outside: no click.
    Frame(true, false, {360, 640});
    Frame(false, true, {10, 10});
    EXPECT_EQ(audio->mutes, 1);
    // Not interactable through its group: no click either.
    b->AddComponent<CanvasGroup>()->interactable = false;
    Frame(true, false, {360, 640});
    Frame(false, true, {360, 640});
    EXPECT_EQ(audio->mutes, 1);
}

TEST_F(EventSystemTest, PointerOverInterfaceRespectsRaycastTargetsAndGroups) {
    GameObject* panel = Box("Panel", canvasObj, {0, 0}, {200, 200});
    // No frame is run in this test: the queries answer from the input and flags as they are at
    // that moment, so each change shows at once.
    Input::OnMouseMove({360, 640});
    // Id -1 asks about the mouse, while 0 asks about a finger and stays false until that touch
    // goes down, even with the mouse over the panel.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // no finger down
    Input::OnMouseMove({10, 10});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1));
    Input::OnMouseMove({360, 640});
    panel->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1));
    panel->GetComponent<Image>()->raycastTarget = true;
    auto* group = panel->AddComponent<CanvasGroup>();
    // The image accepts the pointer again by now, so the group alone makes the query fail.
    group->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1));
    group->blocksRaycasts = true;
    panel->SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1));
    panel->SetActive(true);
    Input::OnTouchDown(0, {360, 640});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, DraggingASliderSetsItsValueAndTellsTheBoundOperation) {
    GameObject* s = Box("Music", canvasObj, {0, 0}, {400, 40});
    GameObject* area = scene.CreateObject("Fill Area", s);
    area->AddComponent<RectTransform>()->Stretch();
    GameObject* fill = Box("Fill", area, {0, 0}, {0, 0});
    // The fill is already in place and is not handed over: the slider finds it among its
    // descendants.
    auto* slider = s->AddComponent<Slider>();
    slider->AddPersistentListener("AudioAssistant", "ChangeMusicVolume");
    float seen = -1;
    slider->onValueChanged += [&](float v) { seen = v; };
    Frame(true, false, {260, 640});  // a quarter from the left edge at 160
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(audio->volume, 0.25f, 1e-4f);
    EXPECT_NEAR(seen, 0.25f, 1e-4f);
    // The slider spans 160 to 560, so 700 would give (700 - 160) / 400 = 1.35; the value is held
    // at 1.
    Frame(false, false, {700, 640});  // dragged past the right end
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1.0f);
    // Moves the fill but calls no listener, so the volume keeps the 1 from the drag.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(audio->volume, 1.0f);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f);
}

TEST_F(EventSystemTest, ButtonCopiesKeepNamedListenersButNotCodeListeners) {
    GameObject* tpl = scene.CreateTemplate("tpl");
    auto* b = tpl->AddComponent<Button>();
    b->AddPersistentListener("AudioAssistant", "MuteButton");
    int code = 0;
    b->onClick += [&] { ++code; };
    GameObject* copy = scene.Instantiate(*tpl);
    // The copy finds its named target by lookup and mutes once. The lambda stays with the
    // template's button, so its counter does not move.
    copy->GetComponent<Button>()->Click();
    EXPECT_EQ(audio->mutes, 1);
    EXPECT_EQ(code, 0);
}

}  // namespace
