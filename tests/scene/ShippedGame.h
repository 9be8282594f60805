#pragma once
// The game as app/GameApp.cpp assembles it, headless on the software renderer,
// driven frame by frame through the engine's input state the way the window's
// event pump drives it: taps, drags and keys reach the same code a player's do.
//
//   ShippedGame g;                          // the map, a fresh profile
//   g.TapElement("LevelSelectedPopup/Window/StartButton");
//   ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Field"); }, 10));
//
// Only one may exist at a time; each starts from a fresh store and fresh statics.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "platform/Platform.h"
#include "support/FreshGame.h"

class ShippedGame {
  public:
    struct Options {
        int width = 360;
        int height = 640;
        bool debug = true;  // tests may use the cheats
        int level = 0;      // open this level's popup at start
        int seed = 7;
        // The first-time cards; off, as for a player who has seen them all,
        // unless a test is about them.
        bool tips = false;
        // The game's assets; empty for the shipped ones.
        std::string assetsDir;
        // Profile entries written before the game starts (key, value).
        std::vector<std::pair<std::string, int>> storedInts;
        std::vector<std::pair<std::string, std::string>> storedTexts;
        // A touch platform: the gestures below are a finger's, and the mouse is ignored.
        bool touch = false;
        // Seconds a frame stands for.
        float frameTime = 1.0f / 60.0f;
    };
    static constexpr float dt = 1.0f / 60.0f;

    ShippedGame();
    explicit ShippedGame(Options options);
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // One frame (input queued before it is seen by it), without drawing.
    void Frame();
    void Frames(int n);
    void Seconds(float seconds);
    // Frames until `done` holds, at most `seconds` of frames; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds);

    // Input, seen by the next frame.
    void Press(engine::Vector2 screen);
    void Release(engine::Vector2 screen);
    void Tap(engine::Vector2 screen);  // press, a frame, release, a frame
    // Press at `from`, move to `to` over a few frames, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to);
    // A gesture as it happens in time, whatever the frame rate: each step is
    // seen by the first frame after its moment (several in one frame at a low
    // rate), with its own time, as a back end hands its events over.
    struct PointerStep {
        enum Kind { Down, Move, Up } kind;
        double at;  // seconds from the gesture's start
        engine::Vector2 position;
        int finger = 0;  // on a touch platform
    };
    void Gesture(const std::vector<PointerStep>& steps);
    // Where a point of the board's world is on screen.
    static engine::Vector2 BoardToScreen(engine::Vector3 world);
    void Key(engine::KeyCode key);  // down for a frame, then up
    // Taps the centre of an interface element (a path under the interface root);
    // false if it is not on screen.
    bool TapElement(const std::string& path);
    bool TapElement(engine::GameObject* element);
    std::optional<engine::Vector2> ElementCentre(const std::string& path) const;
    static std::optional<engine::Vector2> ElementCentre(engine::GameObject* element);
    // The screen rectangle (pixels, origin bottom-left) an element covers; none
    // when it is not active.
    static std::optional<engine::Rect> ElementRect(const engine::GameObject* element);

    std::string Page() const;
    // The page is current and no panel is animating.
    bool Settled(const std::string& page) const;
    engine::GameObject* Find(const std::string& path) const;  // under the interface root
    // Draws the frame as it is and writes it as PNG; the surface for pixel checks.
    SDL_Surface* Draw();
    bool Screenshot(const std::filesystem::path& png);

    // Opens level `n`'s popup from the map and presses Play, then runs until
    // the board has glided in and the level is being played.
    bool EnterLevel(int n);

    std::unique_ptr<support::FreshGame> fresh;
    std::unique_ptr<platform::Platform> shell;
    std::unique_ptr<engine::Scene> scene;
    std::vector<std::string> pages;  // every page shown, in order

  private:
    void Pointer(PointerStep::Kind kind, engine::Vector2 p, double time = -1, int finger = 0);
    std::vector<std::function<void()>> queued_;
    bool touch_ = false;
    float frameTime_ = dt;
};
