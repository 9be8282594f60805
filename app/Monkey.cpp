/*
 * Plays random input into the game, one gesture at a time and spread over frames. Update is a
 * small state machine: when idle it draws a weighted kind of event and hands it to BeginGesture,
 * which either finishes it at once (wheel, resize) or sets gesture_ so that later Updates move the
 * pointer and release what was pressed. RunMonkey supplies the frames until the event budget is
 * spent and the last gesture has ended. It also passes each quit request to RefuseQuit, which has
 * the next idle Update press the back key.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <vector>

#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace app {

namespace {

engine::Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

// The order matters: these values index both weight tables below, so a new kind goes before
// KindCount and needs a weight in each table.
enum Kind { TapAnywhere, TapButton, ShortDrag, LongDrag, Wheel, Back, Resize, KindCount };
// How often each kind comes, out of the sum: mostly what a player does.
constexpr int kWeights[KindCount] = {22, 28, 26, 10, 6, 6, 2};
// Used while the "Field" page is open. Both tables add up to 100, so a weight reads as a
// percentage, but Update sums them itself and does not depend on that.
constexpr int kBoardWeights[KindCount] = {4, 1, 90, 2, 1, 1, 1};

}  // namespace

void Monkey::Awake() {
    // The handler stays in a static callback list and nothing here removes it, so it holds a Ref
    // and checks it on each call instead of capturing a bare pointer.
    engine::Ref<Monkey> self = this;
    UIAssistant::onShowPage += [self](const std::string& page) {
        if (Monkey* m = self.get()) ++m->pages_[page];
    };
}

engine::Vector2 Monkey::AnyPoint() {
    const engine::Vector2 s = ScreenSize();
    // The far edge is one pixel short of the size, so the point stays on the screen.
    return {random_.Range(0.0f, s.x - 1), random_.Range(0.0f, s.y - 1)};
}

// The centre of a button a player could press now: an interface button or a
// level button on the map.
bool Monkey::ButtonPoint(engine::Vector2& at) {
    std::vector<engine::Vector2> points;
    engine::Scene& scene = gameObject()->scene();
    const engine::Vector2 s = ScreenSize();
    for (engine::Button* b : scene.FindObjectsOfType<engine::Button>()) {
        if (!b->interactable || !b->gameObject()->activeInHierarchy()) continue;
        engine::Vector2 c{0, 0};
        // Adding a quarter of each of the four corners gives the centre: (0,0), (100,0), (100,40)
        // and (0,40) make (50,20).
        for (auto p : engine::RectTransform::ScreenCorners(b->gameObject(), s)) c = c + p * 0.25f;
        points.push_back(c);
    }
    if (LevelMap::main && LevelMap::main->mapCamera &&
        LevelMap::main->gameObject()->activeInHierarchy())
        for (LevelButton* b : scene.FindObjectsOfType<LevelButton>()) {
            if (!b->gameObject()->activeInHierarchy()) continue;
            engine::Vector3 p =
                LevelMap::main->mapCamera->WorldToScreenPoint(b->transform().position());
            // Level buttons lie in the map's world and may be scrolled out of view; only those
            // whose projected centre is on the screen can be tapped.
            if (p.x >= 0 && p.y >= 0 && p.x < s.x && p.y < s.y) points.push_back({p.x, p.y});
        }
    if (points.empty()) return false;
    at = points[random_.Range(0, static_cast<int>(points.size()))];
    return true;
}

// Wheel and Resize are complete when this returns and Back leaves only its key release to do. The
// pointer kinds choose from_, to_ and steps_, then leave the switch for the shared press at the
// end.
void Monkey::BeginGesture(int kind) {
    const engine::Vector2 s = ScreenSize();
    // The camera is part of the test because ShortDrag projects a slot's position through it.
    const bool onBoard =
        GameCamera::cam && UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Field";
    switch (kind) {
        case TapButton:
            if (!ButtonPoint(from_)) from_ = AnyPoint();
            to_ = from_;
            steps_ = random_.Range(1, 4);
            break;
        case TapAnywhere:
            from_ = to_ = AnyPoint();
            steps_ = random_.Range(1, 4);
            break;
        case ShortDrag: {
            // About a cell's length in one of four directions, as a swap is made;
            // on the board mostly from a cell's centre, so that some swaps are moves.
            from_ = AnyPoint();
            // Three times in four the drag starts on a slot; otherwise, or when no slot is live,
            // the random point stands.
            if (onBoard && random_.Range(0, 4) != 0) {
                std::vector<Slot*> slots = Slot::AllLive();
                if (!slots.empty()) {
                    Slot* at = slots[random_.Range(0, static_cast<int>(slots.size()))];
                    engine::Vector3 p =
                        GameCamera::cam->WorldToScreenPoint(at->transform().position());
                    from_ = {p.x, p.y};
                }
            }
            // On a screen 1000 pixels high this is 30 to 90 pixels. The end point is not clamped,
            // so a drag near an edge may leave the screen.
            const float len = s.y * random_.Range(0.03f, 0.09f);
            const int dir = random_.Range(0, 4);
            const engine::Vector2 d = dir == 0   ? engine::Vector2{len, 0}
                                      : dir == 1 ? engine::Vector2{-len, 0}
                                      : dir == 2 ? engine::Vector2{0, len}
                                                 : engine::Vector2{0, -len};
            to_ = from_ + d;
            steps_ = random_.Range(2, 8);
            break;
        }
        case LongDrag:
            from_ = AnyPoint();
            to_ = AnyPoint();
            steps_ = random_.Range(3, 20);
            break;
        case Wheel:
            engine::Input::OnMouseMove(AnyPoint());
            engine::Input::OnMouseWheel({0, static_cast<float>(random_.Range(-3, 4))});
            return;
        case Back:
            engine::Input::OnKey(engine::KeyCode::Escape, true);
            // The key goes up in the next Update, so the game gets to see it held.
            gesture_ = Gesture::ReleaseKey;
            return;
        case Resize: {
            // Upright, lying, square and small shapes of the starting size.
            const int w = std::max(8, static_cast<int>(s.x)),
                      h = std::max(8, static_cast<int>(s.y));
            const int shape = random_.Range(0, 4);
            // The longer side of the screen as it is now. From 1280x720 the four shapes are
            // 720x1280, 1280x720, 960x960 and 640x360, and the next resize starts from the result.
            const int base = std::max(w, h);
            const int nw = shape == 0   ? base * 9 / 16
                           : shape == 1 ? base
                           : shape == 2 ? base * 3 / 4
                                        : base / 2;
            const int nh = shape == 0   ? base
                           : shape == 1 ? base * 9 / 16
                           : shape == 2 ? base * 3 / 4
                                        : base * 9 / 32;
            // Repeated small shapes keep halving the size, so the lower bound stops it from
            // shrinking towards zero.
            engine::Screen::SetSize(std::clamp(nw, 16, 4096), std::clamp(nh, 16, 4096));
            ++resizes_;
            return;
        }
        default:
            return;
    }
    // The pointer is moved before the press, so that the button goes down with the pointer already
    // in place.
    engine::Input::OnMouseMove(from_);
    engine::Input::OnMouseButton(0, true, from_);
    gesture_ = Gesture::Drag;
    step_ = 0;
}

void Monkey::Update() {
    switch (gesture_) {
        case Gesture::ReleaseKey:
            engine::Input::OnKey(engine::KeyCode::Escape, false);
            gesture_ = Gesture::None;
            return;
        case Gesture::Drag: {
            ++step_;
            // With steps_ at 4 the pointer is at 0.25, 0.5, 0.75 and then 1 of the way, so the
            // last move lands exactly on to_. The release waits for one more Update in the Hold
            // state.
            const float k = std::min(1.0f, static_cast<float>(step_) / static_cast<float>(steps_));
            engine::Input::OnMouseMove(from_ + (to_ - from_) * k);
            if (step_ >= steps_) gesture_ = Gesture::Hold;
            return;
        }
        case Gesture::Hold:
            engine::Input::OnMouseButton(0, false, to_);
            gesture_ = Gesture::None;
            return;
        case Gesture::None:
            break;
    }
    if (stayAfterQuit_) {
        // The quit question may still be up, waiting for a quit that never
        // comes: answer it with the back key, which means stay.
        stayAfterQuit_ = false;
        // This comes before the budget check and does not raise injected_, so answering the
        // question costs none of the random events.
        BeginGesture(Back);
        return;
    }
    if (injected_ >= events) return;
    // Now and then let the game run on its own a little, so that animations,
    // cascades and pages get somewhere between the events.
    if (random_.Range(0, 3) == 0) return;
    // On the board mostly swaps, so that levels get played to their end now and then.
    const bool onBoard = UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Field";
    const int* weights = onBoard ? kBoardWeights : kWeights;
    int total = 0;
    for (int k = 0; k < KindCount; ++k) total += weights[k];
    // Walks the table, taking off each weight passed. With kWeights a pick of 35 is past
    // TapAnywhere's 22, leaving 13, which is under TapButton's 28. As pick starts below total, the
    // walk ends before KindCount.
    int pick = random_.Range(0, total), kind = 0;
    while (pick >= weights[kind]) pick -= weights[kind++];
    BeginGesture(kind);
    // An event counts when it begins; done() therefore also waits for gesture_ to return to None.
    ++injected_;
}

// Called between frames, possibly in the middle of a gesture, so it only notes that a back press
// is due and leaves the pressing to Update.
void Monkey::RefuseQuit() {
    engine::Application::CancelQuit();
    ++quitsRefused_;
    stayAfterQuit_ = true;
}

std::string Monkey::Summary(int frames) const {
    std::string s = "monkey: " + std::to_string(injected_) + " events in " +
                    std::to_string(frames) + " frames, " + std::to_string(resizes_) + " resizes, " +
                    std::to_string(quitsRefused_) + " quits refused; pages:";
    for (auto& [page, n] : pages_) s += " " + page + " " + std::to_string(n);
    return s;
}

// `frame` has to run the monkey's Update, since nothing else brings done() nearer. With no events
// to inject it returns 0 without running a frame.
int RunMonkey(Monkey& monkey, const std::function<void()>& frame) {
    int frames = 0;
    while (!monkey.done()) {
        frame();
        ++frames;
        // Checked after each frame and before done() is asked again, so a quit raised in the last
        // frame is cancelled too.
        if (engine::Application::quitRequested()) monkey.RefuseQuit();
    }
    return frames;
}

}  // namespace app
