/*
 * Runs the game without a window and lets a test step it one frame at a time. Input calls only
 * append closures to a queue; Frame hands them to the engine's input and then steps the scene, so
 * a press has no effect until a frame follows. Waits, taps, drags and EnterLevel are all built on
 * Frame, so time here is simulated, not read from a wall clock. Page and element lookups go
 * through the game's global UI objects, which stand for the one scene built by the constructor.
 */
#include "scene/ShippedGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "engine/FrameStep.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

ShippedGame::ShippedGame() : ShippedGame(Options{}) {}

ShippedGame::ShippedGame(Options options) {
    engine::Log::SetEcho(false);
    // There is no current test when this is built outside a running one, so the name falls back to
    // "game".
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "-" + test->name() : "game";
    // Typed and parameterised tests have slashes in their names, which would read as directory
    // separators: "Suite/0-Case" becomes "Suite_0-Case".
    for (char& c : name)
        if (c == '/') c = '_';
    fresh = std::make_unique<support::FreshGame>(
        "match3-shipped-" + std::to_string(::getpid()) + "-" + name,
        static_cast<std::uint64_t>(options.seed));
    // Written after the fresh store is made and before BuildScene, so the game finds these entries
    // when it starts.
    for (const auto& [key, value] : options.storedInts) engine::Prefs::Shared().SetInt(key, value);
    for (const auto& [key, value] : options.storedTexts)
        engine::Prefs::Shared().SetString(key, value);

    platform::PlatformOptions opt = support::HeadlessOptions(
        options.width, options.height,
        options.assetsDir.empty() ? support::ShippedAssets() : options.assetsDir);
    opt.touch = options.touch;
    touch_ = options.touch;
    frameTime_ = options.frameTime;
    shell = std::make_unique<platform::Platform>(opt);
    // This records a failure and carries on, so the test is marked failed but its body still runs.
    if (!shell->Start()) ADD_FAILURE() << "the headless surface could not be made";
    scene = std::make_unique<engine::Scene>();
    app::GameOptions game;
    game.assetsDir = opt.assetsDir;
    game.level = options.level;
    game.debug = options.debug;
    game.tips = options.tips;
    if (app::BuildScene(*scene, game) != "game") ADD_FAILURE() << "the game did not build";
    // Subscribed after BuildScene, so a page shown during the build itself would not be in the
    // list. The captured pointer holds for the object's life, because the class can be neither
    // copied nor moved.
    UIAssistant::onShowPage += [this](const std::string& page) { pages.push_back(page); };
}

ShippedGame::~ShippedGame() {
    // The scene goes first, while the platform and the store still exist. Resetting the members by
    // hand lets the engine's input state be cleared between the platform and the store; left to
    // themselves, they would be destroyed only after this body.
    scene.reset();
    shell.reset();
    engine::Application::Reset();
    engine::Input::Reset();
    fresh.reset();
    engine::Log::SetEcho(true);
}

void ShippedGame::Frame() {
    engine::Input::BeginFrame();
    // The queue is taken out before it is run, so a closure that queues more input adds it to the
    // next frame and does not disturb this loop. A moved-from vector has unspecified contents,
    // hence the clear.
    std::vector<std::function<void()>> now = std::move(queued_);
    queued_.clear();
    for (auto& f : now) f();
    engine::StepFrame(*scene, frameTime_);
}

void ShippedGame::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void ShippedGame::Seconds(float seconds) {
    // Rounds to the nearest whole frame: 0.5 s at 1/60 is 30 frames, while anything under half a
    // frame runs none.
    Frames(static_cast<int>(seconds / frameTime_ + 0.5f));
}

bool ShippedGame::RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame, so one that already holds costs no frames, and
    // once more after the last frame. With zero seconds it is only tested.
    for (float t = 0; t < seconds; t += frameTime_) {
        if (done()) return true;
        Frame();
    }
    return done();
}

void ShippedGame::Pointer(PointerStep::Kind kind, engine::Vector2 p, double time, int id) {
    // Copied to a local so that the closure captures plain values and not the object. With a mouse
    // the finger id is dropped and button 0 is used.
    const bool finger = touch_;
    queued_.push_back([=] {
        switch (kind) {
            case PointerStep::Down:
                if (finger)
                    engine::Input::OnTouchDown(id, p, time);
                else
                    engine::Input::OnMouseButton(0, true, p, time);
                break;
            case PointerStep::Move:
                if (finger)
                    engine::Input::OnTouchMove(id, p);
                else
                    engine::Input::OnMouseMove(p);
                break;
            case PointerStep::Up:
                if (finger)
                    engine::Input::OnTouchUp(id, p, time);
                else
                    engine::Input::OnMouseButton(0, false, p, time);
                break;
        }
    });
}

void ShippedGame::Press(engine::Vector2 p) {
    Pointer(PointerStep::Down, p);
}

void ShippedGame::Release(engine::Vector2 p) {
    Pointer(PointerStep::Up, p);
}

void ShippedGame::Gesture(const std::vector<PointerStep>& steps) {
    // Read once, because the clock moves on with each frame below and the steps' times all count
    // from the same start.
    const double start = engine::Time::unscaledTime();
    std::size_t next = 0;
    for (int frame = 1; next < steps.size(); ++frame) {
        // Steps must be sorted by time, as a late one holds back those after it. At 1/60 s a
        // frame, steps at 0, 0.01 and 0.06 s land in frames 1, 1 and 4, with frames 2 and 3 run
        // empty; at 0.1 s a frame all three land in frame 1.
        const double until = frame * static_cast<double>(frameTime_);
        for (; next < steps.size() && steps[next].at < until; ++next)
            Pointer(steps[next].kind, steps[next].position, start + steps[next].at,
                    steps[next].finger);
        Frame();
    }
    // The frame that sees a release held back from the frame of its press.
    Frame();
}

void ShippedGame::Tap(engine::Vector2 p) {
    Press(p);
    Frame();
    Release(p);
    Frame();
}

void ShippedGame::Drag(engine::Vector2 from, engine::Vector2 to) {
    Press(from);
    Frame();
    // Six frames in all: the press, four moves and the release. From x 100 to 180 the moves are at
    // 120, 140, 160 and 180, so the pointer is already at the end when it is let go.
    for (int i = 1; i <= 4; ++i) {
        const engine::Vector2 at = from + (to - from) * (static_cast<float>(i) / 4);
        Pointer(PointerStep::Move, at);
        Frame();
    }
    Release(to);
    Frame();
}

engine::Vector2 ShippedGame::BoardToScreen(engine::Vector3 world) {
    // Needs the game camera, so it works only once the scene is built.
    engine::Vector3 p = GameCamera::cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

void ShippedGame::Key(engine::KeyCode key) {
    queued_.push_back([key] { engine::Input::OnKey(key, true); });
    Frame();
    queued_.push_back([key] { engine::Input::OnKey(key, false); });
    Frame();
}

std::optional<engine::Vector2> ShippedGame::ElementCentre(const std::string& path) const {
    return ElementCentre(Find(path));
}

std::optional<engine::Vector2> ShippedGame::ElementCentre(engine::GameObject* o) {
    const std::optional<engine::Rect> r = ElementRect(o);
    if (!r) return std::nullopt;
    return r->center();
}

std::optional<engine::Rect> ShippedGame::ElementRect(const engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height())};
    // Starts inside out so that the first corner replaces all four bounds. The result is the
    // upright box around the corners, even for a rotated element.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (engine::Vector2 p : engine::RectTransform::ScreenCorners(o, screen)) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return engine::Rect{left, bottom, right - left, top - bottom};
}

bool ShippedGame::TapElement(const std::string& path) {
    return TapElement(Find(path));
}

// True means the tap was delivered, not that anything answered it. An unknown path gives a null
// element, which ends up as false here.
bool ShippedGame::TapElement(engine::GameObject* element) {
    std::optional<engine::Vector2> at = ElementCentre(element);
    if (!at) return false;
    Tap(*at);
    return true;
}

std::string ShippedGame::Page() const {
    return UIAssistant::main ? UIAssistant::main->GetCurrentPage() : std::string();
}

bool ShippedGame::Settled(const std::string& page) const {
    return Page() == page && CPanel::uiAnimation == 0;
}

engine::GameObject* ShippedGame::Find(const std::string& path) const {
    return UIAssistant::main ? UIAssistant::main->gameObject()->Find(path) : nullptr;
}

SDL_Surface* ShippedGame::Draw() {
    shell->Draw(*scene);
    return shell->surface();
}

bool ShippedGame::Screenshot(const std::filesystem::path& png) {
    Draw();
    return shell->SaveScreenshot(*scene, png.string());
}

bool ShippedGame::EnterLevel(int n) {
    // Has to start from the map: if another page stays up, this gives up after 5 seconds.
    if (!RunUntil([&] { return Settled("LevelList"); }, 5)) return false;
    // A frame for the map's buttons, which are made on the map's first frame.
    Frame();
    LevelButton* button = nullptr;
    for (LevelButton* b : scene->FindObjectsOfType<LevelButton>())
        if (b->level == n) button = b;
    if (!button || !LevelMap::main || !LevelMap::main->mapCamera) return false;
    // Map buttons are placed in the map's own world, so they go through the map's camera and not
    // through BoardToScreen.
    engine::Vector3 at =
        LevelMap::main->mapCamera->WorldToScreenPoint(button->transform().position());
    Tap({at.x, at.y});
    if (!RunUntil([&] { return Settled("LevelSelectedPopup"); }, 3)) return false;
    if (!TapElement("LevelSelectedPopup/Window/StartButton")) return false;
    // At the default 1/60 s, 600 frames come to the 10-second minimum; at 0.1 s a frame the limit
    // grows to 60 seconds, still 600 frames.
    return RunUntil(
        [&] {
            return Settled("Field") && SessionAssistant::main && SessionAssistant::main->isPlaying;
        },
        // The board grows a cell a frame: a slow frame rate takes longer.
        std::max(10.0f, 600 * frameTime_));
}
