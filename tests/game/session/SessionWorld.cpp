/*
 * Builds a world around a session and keeps a log of what the session shows. SetUp clears the
 * process-wide state first, then creates the managers and steps one frame so that they are started
 * before a test touches them. StartOn lays out a board and starts the session on it. The stepping
 * helpers all go through Step, which records the status lines after each frame, while a handler
 * records pages at the moment they are shown.
 */
#include "game/session/SessionWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "debug/DebugPanelContent.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManifest.h"
#include "engine/input/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "ui/CPanel.h"

namespace {

const char* const kStatusNames[] = {"Status (Base)", "Status (Limitation)", "Status (Target)"};

}  // namespace

const std::vector<std::string>& SessionWorld::PageNames() {
    static const std::vector<std::string> names{"Loading", "LevelList",       "LevelSelectedPopup",
                                                "Field",   "Pause",           "TargetIsReached",
                                                "YouWin",  "YouWinBestScore", "YouLose"};
    return names;
}

SessionWorld::SessionWorld() {
    SetUp();
}

SessionWorld::SessionWorld(RuleTables rules) : w(std::move(rules)) {
    SetUp();
}

SessionWorld::~SessionWorld() {
    engine::Application::Reset();
    engine::Log::SetEcho(true);
}

void SessionWorld::SetUp() {
    engine::Log::SetEcho(false);
    engine::Application::Reset();
    engine::Prefs::Shared().DeleteAll();
    engine::AudioSource::ClearHistory();
    // These events are static and outlive a world. Without the reset, handlers added by an earlier
    // world would run as well.
    UIAssistant::onShowPage.Reset();
    UIAssistant::onScreenResize.Reset();
    CPanel::uiAnimation = 0;

    panel = BuildDebugPanel(w.scene);
    panel->Unlock();

    ui = w.scene.CreateObject("UIAssistant")->AddComponent<UIAssistant>();
    for (const std::string& name : PageNames()) {
        UIAssistant::Page page;
        page.name = name;
        // The pause page stops game time, as the game's own does.
        if (name == "Pause") page.timeScale = 0;
        ui->pages.push_back(page);
    }
    // The handler holds its own share of the list instead of capturing this, so a page shown after
    // the world is gone still has a list to go to.
    auto pages = pages_;
    UIAssistant::onShowPage += [pages](const std::string& page) { pages->push_back(page); };

    engine::GameObject* cameraObject = w.scene.CreateObject("GameCamera");
    cameraObject->AddComponent<engine::Camera>();
    camera = cameraObject->AddComponent<GameCamera>();

    profiles = w.scene.CreateObject("ProfileAssistant")->AddComponent<ProfileAssistant>();

    engine::SoundManifest manifest;
    // Each sound gets one clip of the same name, which is what lets Played find a sound by its
    // clip.
    for (const char* name : {"Shuffle", "TargetIsReached", "YouWin", "YouLose"})
        manifest.sounds.push_back({name, {name}});
    audio = AudioAssistant::Create(w.scene, manifest);

    // Lets every Start hook run (the profile is read, the commands registered).
    Step();
}

void SessionWorld::StartOn(const std::vector<std::string>& rows, const TestWorld::Legend& extra) {
    w.Board(rows, extra);
    w.level->level = 1;
    w.session->eventCount += 1;
    w.session->StartSession();
    Record();
}

void SessionWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        w.Step();
        Record();
    }
}

void SessionWorld::StepSeconds(float seconds) {
    // The small allowance keeps a quotient just above a whole number from costing an extra frame:
    // with a frame of 0.02 s, 50.00001 gives 50 frames, not 51.
    Step(static_cast<int>(std::ceil(seconds / w.dt - 1e-4f)));
}

bool SessionWorld::StepUntil(const std::function<bool()>& done, float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / w.dt));
    for (int i = 0; i < frames; ++i) {
        // The condition is asked before each frame and once more after the last, so it can hold
        // without any step, and a predicate may count frames.
        if (done()) return true;
        Step();
    }
    return done();
}

// Stays true once the page has been shown, even when another page has replaced it since.
bool SessionWorld::Shown(const std::string& page) const {
    return std::find(pages_->begin(), pages_->end(), page) != pages_->end();
}

const std::vector<std::string>& SessionWorld::Status(const std::string& name) const {
    static const std::vector<std::string> none;
    auto it = status_.find(name);
    return it == status_.end() ? none : it->second;
}

int SessionWorld::Played(const std::string& sound) const {
    const auto& history = engine::AudioSource::history();
    return static_cast<int>(std::count_if(history.begin(), history.end(),
                                          [&](const auto& p) { return p.clip == sound; }));
}

void SessionWorld::Command(const std::string& name) {
    auto it = DebugPanel::buttons.find(name);
    if (it == DebugPanel::buttons.end() || !it->second) {
        ADD_FAILURE() << "no debug command \"" << name << "\"";
        return;
    }
    it->second->Click();
}

void SessionWorld::Record() {
    for (const char* name : kStatusNames) {
        auto it = DebugPanel::messages.find(std::string(name) + "_Session");
        if (it == DebugPanel::messages.end()) continue;
        std::vector<std::string>& seen = status_[name];
        // Only changes are kept: the same text in two frames running gives one entry, and a text
        // overwritten within a frame is not seen.
        if (seen.empty() || seen.back() != it->second.text) seen.push_back(it->second.text);
    }
}
