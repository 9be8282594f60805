/*
 * Builds the band hidden, and Update then switches it between two states. While hidden it waits
 * for play on the Field page with a board other than the one in `board_`; while active it moves
 * the band by elapsed real time and hides it when time is up or play stops. Awake publishes the
 * instance in `main`, and OnDestroy clears that only if it still points here.
 */
#include "ui/GoalsBanner.h"

#include <algorithm>
#include <string>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "session/SessionAssistant.h"
#include "ui/PanelBuilders.h"
#include "ui/UIAssistant.h"
#include "ui/UiKit.h"
#include "view/GameCamera.h"

using namespace uikit;

GoalsBanner* GoalsBanner::main = nullptr;

namespace {

constexpr float kWidth = 720;
constexpr double kSlide = 0.3;

// Smoothstep: 0 and 1 map to themselves and the speed is zero at both ends; 0.25 gives 0.15625.
float Ease(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

GoalsBanner* BuildGoalsBanner(engine::GameObject* interfaceRoot) {
    engine::GameObject* o = interfaceRoot->scene().CreateObject("GoalsBanner", interfaceRoot);
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* banner = o->AddComponent<GoalsBanner>();
    engine::GameObject* band = Element(o, "Band", {0.5f, 0.5f}, {0, 0}, {kWidth, 250});
    AddImage(band, "panel")->raycastTarget = false;
    banner->band = band;
    banner->title = Label(band, "Title", "Level", {0, 62}, 44, kInk, true, kWidth - 60);
    panels::GoalIcons(band, {0, -42}, false);
    // Only the band is switched off. The banner object stays active, or Update would not run to
    // notice a new board.
    band->SetActive(false);
    return banner;
}

void GoalsBanner::Awake() {
    main = this;
}

void GoalsBanner::OnDestroy() {
    if (main == this) main = nullptr;
}

bool GoalsBanner::Showing() const {
    return band && band->activeSelf();
}

void GoalsBanner::Update() {
    engine::GameObject* b = band.get();
    if (!b) return;
    SessionAssistant* session = SessionAssistant::main;
    const bool inPlay = session && session->isPlaying && UIAssistant::main &&
                        UIAssistant::main->GetCurrentPage() == "Field" && GameCamera::main &&
                        GameCamera::main->playing;
    if (b->activeSelf()) {
        const double t = engine::Time::unscaledTime() - since_;
        // A band cut short by leaving play does not return for the same board, because `board_`
        // already holds it.
        if (!inPlay || t >= seconds) {
            b->SetActive(false);
            return;
        }
        // In from the left, a pause, on to the right.
        float x = 0;
        // The band moves in until 0.3 s, rests at x = 0 until 1.9 s and is gone at 2.2 s. At 0.15
        // s, Ease(0.5) is 0.5 and x is -360.
        if (t < kSlide)
            x = -kWidth * (1 - Ease(static_cast<float>(t / kSlide)));
        else if (t > seconds - kSlide)
            x = kWidth * Ease(static_cast<float>((t - (seconds - kSlide)) / kSlide));
        if (auto* r = b->GetComponent<engine::RectTransform>()) r->anchoredPosition = {x, 0};
        return;
    }
    if (!inPlay || Slot::folder.get() == board_.get() || !LevelProfile::main) return;
    board_ = Slot::folder;
    if (engine::Text* t = title.get())
        t->text = "Level " + std::to_string(LevelProfile::main->level);
    since_ = engine::Time::unscaledTime();
    // Moved to the left before it is switched on, or it could appear for a frame where the last
    // run left it.
    if (auto* r = b->GetComponent<engine::RectTransform>()) r->anchoredPosition = {-kWidth, 0};
    b->SetActive(true);
}
