// The session's side of the way into a level: starting the session's tasks,
// moving on to the next level or playing it again, and the tester's commands
// that finish, fail or enrich a running level. Selecting a level is
// Level::LoadLevel (board/Level.cpp); building its board is
// FieldAssistant::StartLevel (board/FieldLevelStart.cpp).

#include <algorithm>
#include <string>
#include <vector>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "debug/DebugPanel.h"
#include "engine/GameObject.h"
#include "engine/input/Application.h"
#include "engine/render/Camera.h"
#include "map/LevelMap.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/DinaLabel.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace {

constexpr float kPlayCameraSize = 5;

void ShowPage(const std::string& page) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(page);
}

void PlaceCamera(engine::Vector3 position) {
    if (GameCamera::main) GameCamera::main->transform().setPosition(position);
}

void CompleteTheLevel() {
    SessionAssistant* s = SessionAssistant::main;
    if (!s || !s->isPlaying) return;
    s->movesCount = 0;
    s->reachedTheTarget = true;
    s->score = LevelProfile::main ? LevelProfile::main->thirdStarScore : s->score;
}

void FailTheLevel() {
    SessionAssistant* s = SessionAssistant::main;
    if (!s || !s->isPlaying) return;
    s->reachedTheTarget = false;
    s->limitationRoutineIsOver = true;
    s->movesCount = 0;
}

void AddABomb() {
    SessionAssistant* s = SessionAssistant::main;
    if (!s || !s->isPlaying || !FieldAssistant::main) return;
    std::vector<std::string> names;
    for (const ChipInfo& info : s->chipInfos) names.push_back(info.name);
    // The kinds that are not bombs: the plain chip, and the content kinds if listed.
    for (const char* plain : {"SimpleChip", "Sugar", "Stone"}) {
        auto it = std::find(names.begin(), names.end(), plain);
        if (it != names.end()) names.erase(it);
    }
    if (names.empty()) return;
    FieldAssistant::main->AddPowerup(Utils::GetRandom(names));
}

}  // namespace

void SessionAssistant::Start() {
    DebugPanel::AddDelegate("Complete the level", CompleteTheLevel, this);
    DebugPanel::AddDelegate("Fail the level", FailTheLevel, this);
    DebugPanel::AddDelegate("Add a bomb", AddABomb, this);
    // The list outlives this object; a handler of a destroyed session does nothing.
    engine::Ref<SessionAssistant> self(this);
    engine::Application::onPause() += [self](bool paused) {
        if (SessionAssistant* s = self.get()) s->OnApplicationPause(paused);
    };
}

void SessionAssistant::StartSession() {
    // Ends the tasks of a previous session and any swap still running.
    StopAllTasks();
    EndBonusSpeedUp();
    // A board put in place of one in view stays in view; any other glides in.
    const bool inView = GameCamera::main && GameCamera::main->playing;
    if (!inView) {
        PlaceCamera(GameCamera::parking);
        if (GameCamera::cam) GameCamera::cam->orthographicSize = kPlayCameraSize;
    }
    isPlaying = true;
    StartSessionTasks();

    // The page first: showing it switches the field area on, which re-fits the
    // camera and would cut a glide already under way.
    ShowPage("Field");
    if (GameCamera::main) GameCamera::main->ShowField();
}

void SessionAssistant::StartSessionTasks() {
    StopAllTasks();
    StartTask(MovesLimitation());
    StartTask(TargetSession([this] { return GoalsMet(); }, nullptr));
    StartTask(BaseSession());
    StartTask(ShowingHintRoutine());
    StartTask(ShuffleRoutine());
    StartTask(FindingSolutionsRoutine());
    // Moss only ever comes from the level's own: a level without it has no
    // turn for it and draws nothing for it.
    if (Slot::MossLeft() > 0) StartTask(SpreadingRoutine());
}

void SessionAssistant::PlayNextLevel() {
    if (CPanel::uiAnimation > 0 || !LevelProfile::main) return;
    StopLevelStart();
    StartTask(PlayLevelRoutine(Level::NextAfter(LevelProfile::main->level)));
}

void SessionAssistant::RestartLevel() {
    if (CPanel::uiAnimation > 0 || !LevelProfile::main) return;
    // The session's tasks end here, as on quitting.
    StopLevelStart();
    StopAllTasks();
    EndBonusSpeedUp();
    StartTask(RestartRoutine());
}

engine::FrameTask SessionAssistant::RestartRoutine() {
    // Straight back into the same level, without the loading page or the
    // level's popup in between; the bars show the new game from the first frame.
    while (CPanel::uiAnimation > 0) co_await engine::NextFrame();
    isPlaying = false;
    Reset();
    DinaLabel::UpdateAll(gameObject()->scene());
    // A board in view is replaced where it stands.
    if (GameCamera::main && GameCamera::main->playing && FieldAssistant::main) {
        // On the board manager: the session object sleeps while the board is made.
        FieldAssistant::main->RestartInView();
        co_return;
    }
    ShowPage("Field");
    if (GameCamera::main && GameCamera::main->playing)
        co_await GameCamera::main->HideFieldRoutine();
    if (FieldAssistant::main) FieldAssistant::main->RemoveField();
    // The old board's objects go at the end of this frame.
    co_await engine::NextFrame();
    while (CPanel::uiAnimation > 0) co_await engine::NextFrame();
    if (FieldAssistant::main) FieldAssistant::main->StartLevel();
}

engine::FrameTask SessionAssistant::PlayLevelRoutine(int level) {
    const bool won = result.won;
    const bool unlocked = unlockedByWin == level;
    const int from = LevelProfile::main ? LevelProfile::main->level : 0;
    if (!won || !LevelMap::main) {
        co_await QuitCoroutine();
    } else {
        // After a win the map itself shows the way on, not the loading page.
        while (CPanel::uiAnimation > 0) co_await engine::NextFrame();
        isPlaying = false;
        if (GameCamera::main && GameCamera::main->playing) {
            ShowPage("Field");
            co_await GameCamera::main->HideFieldRoutine();
            if (FieldAssistant::main) FieldAssistant::main->RemoveField();
            while (CPanel::uiAnimation > 0) co_await engine::NextFrame();
        }
        ShowPage("LevelList");
        while (CPanel::uiAnimation > 0) co_await engine::NextFrame();
        co_await LevelMap::main->ShowProgress(from, level, unlocked);
    }
    while (CPanel::uiAnimation > 0) co_await engine::NextFrame();
    Level::LoadLevel(level);
}
