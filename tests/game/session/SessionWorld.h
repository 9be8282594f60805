#pragma once
// A TestWorld with the managers a whole session talks to: the interface with
// every page the game shows (panels left out, so switches are instant), the
// board camera, the profile owner, the sound player and the debug panel.
// It records every page shown, every sound played and every change of the
// session's status lines, so a test can read a session back in order.
//
//   SessionWorld s;
//   s.StartOn({"RRGR",
//              "GBYB"});           // the board, then the session as a level start does
//   s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
//   s.StepUntil([&] { return s.Shown("YouWin"); }, 30);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/AudioAssistant.h"
#include "debug/DebugPanel.h"
#include "game/TestWorld.h"
#include "map/ProfileAssistant.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

class SessionWorld {
  public:
    // The pages the game shows by name.
    static const std::vector<std::string>& PageNames();

    SessionWorld();
    explicit SessionWorld(RuleTables rules);
    ~SessionWorld();

    TestWorld w;
    DebugPanel* panel = nullptr;
    UIAssistant* ui = nullptr;
    GameCamera* camera = nullptr;
    ProfileAssistant* profiles = nullptr;
    AudioAssistant* audio = nullptr;

    // Builds the picture board and starts the session on it the way the level
    // start does after its construction: the event counter raised, then StartSession.
    void StartOn(const std::vector<std::string>& rows, const TestWorld::Legend& extra = {});

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until `done` holds, at most `seconds` of game time; whether it held.
    bool StepUntil(const std::function<bool()>& done, float seconds);

    // Every page shown, in order.
    const std::vector<std::string>& pages() const { return *pages_; }
    bool Shown(const std::string& page) const;
    // The messages a status line showed, in order (one entry per change seen
    // between frames), e.g. Status("Status (Base)").
    const std::vector<std::string>& Status(const std::string& name) const;
    // How many times a named sound was played.
    int Played(const std::string& sound) const;
    // Presses the debug panel's command button.
    void Command(const std::string& name);

  private:
    void SetUp();
    void Record();
    std::shared_ptr<std::vector<std::string>> pages_ = std::make_shared<std::vector<std::string>>();
    std::map<std::string, std::vector<std::string>> status_;
};
