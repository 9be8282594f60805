// A level from its start to a win or a loss: the move limit, the target, the
// outcome with the bonus bombs, the search that resolves matches as chips
// settle, and leaving a session.

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "chips/IBomb.h"
#include "content/AudioAssistant.h"
#include "content/ProjectParameters.h"
#include "debug/DebugPanel.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "map/BoosterRewards.h"
#include "map/ProfileAssistant.h"
#include "map/UserProfileUtils.h"
#include "session/BonusPace.h"
#include "session/LevelResult.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/DinaLabel.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace {

constexpr const char* kCategory = "Session";
constexpr const char* kBase = "Status (Base)";
constexpr const char* kLimitation = "Status (Limitation)";
constexpr const char* kTarget = "Status (Target)";
// Bonus bombs are placed at most this many at a time, each batch set off before the next.
constexpr int kBonusBatch = 8;
// What a move left after the last bonus bomb is worth: about what a bomb scores.
constexpr int kPointsPerMoveLeft = 10 * SessionAssistant::scoreC;

void Status(const char* name, const std::string& message) {
    DebugPanel::Log(name, kCategory, message);
}

// Without an interface the page change is skipped and the session flow carries on.
void ShowPage(const std::string& page) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(page);
}

bool Animating() {
    return CPanel::uiAnimation > 0;
}

int BonusBombLimit() {
    return ProjectParameters::Current().bonus_bomb_limit;
}

int LevelNumber() {
    return LevelProfile::main ? LevelProfile::main->level : 0;
}

}  // namespace

// Watches the move count once a second. When it reaches 0 the task waits for the board to settle
// and then looks again, so moves gained in the meantime send it back to watching. A level that
// starts with no moves skips straight to the final wait.
engine::FrameTask SessionAssistant::MovesLimitation() {
    Status(kLimitation, "Began.");
    outOfLimit = false;
    while (movesCount > 0) {
        do {
            Status(kLimitation, "Began.");
            co_await engine::WaitSeconds(1);
        } while (movesCount > 0);
        Status(kLimitation, "Out of limit. Waiting for destoying.");
        // A bomb going off now may still lift the score; wait until nothing is
        // being destroyed and the board has rested.
        for (;;) {
            co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
            // Fetched anew after each wait, because chips may be gone by the time the task
            // resumes.
            std::vector<Chip*> chips = gameObject()->scene().FindObjectsOfType<Chip>();
            if (std::none_of(chips.begin(), chips.end(), [](Chip* c) { return c->destroying; }))
                break;
        }
    }
    Status(kLimitation, "Waiting is over.");
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
    // Both flags are set without a wait between them, so the tasks watching them see the two
    // change together.
    outOfLimit = true;
    limitationRoutineIsOver = true;
    Status(kLimitation, "End. Out of limit: True");
}

engine::FrameTask SessionAssistant::TargetSession(std::function<bool()> success,
                                                  std::function<bool()> failed) {
    reachedTheTarget = false;
    co_await engine::NextFrame();
    Status(kTarget, "Began.");
    const LevelProfile* level = LevelProfile::main.get();
    auto goalsMet = [&success, &failed] { return success() && !(failed && failed()); };
    auto wins = [&] { return level ? LevelResult::Wins(*level, score, goalsMet()) : goalsMet(); };
    while (!outOfLimit && !(!level || LevelResult::EndsEarly(*level, score, goalsMet())) &&
           !(failed && failed())) {
        Status(kTarget, "Playing.");
        co_await engine::WaitSeconds(0.33);
        // Decided as soon as the moves are gone: the hint, the shuffle and the
        // bot stop on it while the move-limit task lets the board settle.
        if (GetResource() == 0 && wins()) reachedTheTarget = true;
    }
    if (wins()) reachedTheTarget = true;
    targetRoutineIsOver = true;
    Status(kTarget, "Complete.");
}

engine::FrameTask SessionAssistant::BaseSession() {
    Status(kBase, "Began.");
    while (!limitationRoutineIsOver && !targetRoutineIsOver) co_await engine::NextFrame();
    Status(kBase, "Waiting is over.");

    if (reachedTheTarget) {
        iteraction = false;
        // From here to the result page the game plays faster on screen.
        bonusRunning = true;
        bonusShown = 0;
        bonusSkipped = false;
        Status(kBase, "Session completed. Target is reached.");
        co_await engine::WaitSeconds(0.2);

        ShowPage("TargetIsReached");
        AudioAssistant::Shot("TargetIsReached");
        co_await Utils::WaitFor([] { return CPanel::uiAnimation == 0; }, 0.4f);

        ShowPage("Field");
        Status(kBase, "Session completed. Bonus matching.");
        co_await BurnLastMovesToPowerups();
        co_await Utils::WaitFor([this] { return CanIWait(); }, 1);

        Status(kBase, "Session completed. Clearing.");
        // The board stays under the result page; leaving the level removes it.
        if (GameCamera::main) co_await GameCamera::main->HoldFieldRoutine();
        StartTask(YouWin());
        Status(kBase, "Session completed. End.");
        co_return;
    }

    Status(kBase, "Session failed. Clearing.");
    if (GameCamera::main) co_await GameCamera::main->HoldFieldRoutine();
    ShowLosePopup();
    Status(kBase, "Session failed. End.");
}

// Runs until its task is stopped, idling a frame at a time while isPlaying is false.
engine::FrameTask SessionAssistant::FindingSolutionsRoutine() {
    std::int32_t remembered = 0;
    for (;;) {
        if (!isPlaying) {
            co_await engine::NextFrame();
            continue;
        }
        co_await Utils::WaitFor([this, &remembered] { return lastMovementId > remembered; }, 0.2f);
        // Taken before the search, so any stamp handed out from here on causes another one. With
        // 40 remembered and 43 handed out, the search runs and the next waits for 44.
        remembered = lastMovementId;
        std::vector<Solution> solutions = FindSolutions();
        if (!solutions.empty()) {
            MatchSolutions(solutions);
            continue;
        }
        co_await Utils::WaitFor([] { return Chip::busyList.empty(); }, 0.1f);
    }
}

// Sets off the bombs already on the board, then turns the moves left into new ones batch by batch.
// With 30 moves and a limit of 20 the batches are 8, 8 and 4, and the last 10 moves pay 10 * 100 =
// 1000 points.
engine::FrameTask SessionAssistant::BurnLastMovesToPowerups() {
    // Past the bomb limit the moves left are paid out at once: a level of
    // hundreds of moves would otherwise go on setting off bombs for minutes.
    bonusBombsLeft = BonusBombLimit();
    co_await CollapseAllPowerups();
    int left = movesCount;
    if (left <= 0) co_return;
    for (;;) {
        // Tested before a batch is formed, so a limit of 0 pays out every move at once.
        if (bonusBombsLeft <= 0) {
            score += left * kPointsPerMoveLeft;
            movesCount -= left;
            co_return;
        }
        int batch = std::min({left, kBonusBatch, bonusBombsLeft});
        while (batch > 0) {
            left -= 1;
            batch -= 1;
            bonusBombsLeft -= 1;
            movesCount -= 1;
            // Both kinds are in RequiredChipKinds, so rule tables loaded without a problem list
            // them.
            const char* kind =
                engine::Random::Rules().Range(0, 2) == 0 ? "CrossBomb" : "SimpleBomb";
            if (FieldAssistant::main) FieldAssistant::main->AddPowerup(std::string(kind));
            co_await engine::WaitSeconds(0.1);
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
        co_await CollapseAllPowerups();
        if (left <= 0) co_return;
    }
}

engine::FrameTask SessionAssistant::CollapseAllPowerups() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
    // Chains on a board of few colours can make bombs as fast as they go off.
    for (int setOff = 0; setOff < BonusBombLimit();) {
        std::vector<Chip*> bombs = FindPowerups();
        // Tested before the filter: no bombs at all ends the loop, while a list of bombs already
        // being destroyed only means waiting another round, as their going off may leave new ones.
        if (bombs.empty()) break;
        std::erase_if(bombs, [](Chip* c) { return c->destroying; });
        if (!bombs.empty()) {
            eventCount += 1;
            ++setOff;
            Utils::GetRandom(bombs)->DestroyChip();
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
}

// Goes from each bomb component to the Chip on the same object. Bombs already being destroyed may
// be included, and the pointers should not be kept across a wait.
std::vector<Chip*> SessionAssistant::FindPowerups() {
    std::vector<Chip*> bombs;
    for (IBomb* bomb : gameObject()->scene().FindObjectsOfType<IBomb>())
        if (Chip* chip = bomb->GetComponent<Chip>()) bombs.push_back(chip);
    return bombs;
}

engine::FrameTask SessionAssistant::YouWin() {
    AudioAssistant::Shot("YouWin");
    engine::Prefs::Shared().SetInt("FirstPass", 1);
    isPlaying = false;

    TakeResult(true);
    const int level = LevelNumber();
    // Decided before the score is stored, which would make it equal the best.
    bool newBest = false;
    if (ProfileAssistant* owner = ProfileAssistant::main) {
        UserProfile& profile = owner->local_profile;
        // Past a level that is missing from the folder, to the next there is.
        if (const int next = Level::NextAfter(level); profile.current_level == level && next != 0) {
            profile.current_level = next;
            unlockedByWin = next;
        }
        newBest = profile.GetScore(level) < score;
        const int* before = profile.FindScore(level);
        if (const LevelProfile* played = LevelProfile::main.get()) {
            const BoosterWin win{level, before == nullptr,
                                 before ? LevelResult::StarsOf(*played, *before) : 0, result.stars};
            const std::array<int, 3> earned = BoostersEarned(win);
            for (Booster b : kBoosters) {
                profile.AddBoosters(b, earned[BoosterIndex(b)]);
                boostersEarned[BoosterIndex(b)] = earned[BoosterIndex(b)];
            }
        }
        profile.SetScore(level, score);
    }
    // The bars stay in view under the result: their best must not be the old one.
    DinaLabel::UpdateAll(gameObject()->scene());
    engine::Log::Message("MyScore - " + std::to_string(score));

    co_await engine::NextFrame();
    for (;;) {
        const bool calm = CPanel::uiAnimation < 1;
        co_await engine::NextFrame();
        if (calm) break;
    }
    char shown[64];
    std::snprintf(shown, sizeof shown, "Level end shown for %.2f s", bonusShown);
    engine::Log::Message(shown);
    EndBonusSpeedUp();
    ShowPage(newBest ? "YouWinBestScore" : "YouWin");
    if (ProfileAssistant::main)
        UserProfileUtils::WriteProfileOnDevice(ProfileAssistant::main->local_profile);
}

void SessionAssistant::ShowLosePopup() {
    TakeResult(false);
    AudioAssistant::Shot("YouLose");
    isPlaying = false;
    selectedBooster.reset();
    lost = true;
    ShowPage("YouLose");
}

void SessionAssistant::TakeResult(bool won) {
    const LevelProfile* level = LevelProfile::main.get();
    result = level ? LevelResult::Of(*level, score, CratesLeft(), DropsLeft(), Slot::JellyLeft(),
                                     OrdersLeft(), Slot::MossLeft())
                   : LevelResult{};
    // Only the tester's commands end a level against what its board says.
    if (result.won != won && level) {
        result.won = won;
        result.stars = LevelResult::Stars(*level, score, won);
    }
}

void SessionAssistant::ShowYouWinPopup() {
    const int level = LevelNumber();
    ProfileAssistant* owner = ProfileAssistant::main;
    if (!owner || owner->local_profile.GetScore(level) >= score) {
        ShowPage("YouWin");
        return;
    }
    owner->local_profile.SetScore(level, score);
    DinaLabel::UpdateAll(gameObject()->scene());
    ShowPage("YouWinBestScore");
}

void SessionAssistant::StopLevelStart() {
    if (gameObject()->activeSelf()) return;
    if (FieldAssistant* field = FieldAssistant::main) {
        field->StopAllTasks();
        field->RemoveField();
    }
    gameObject()->SetActive(true);
}

void SessionAssistant::Quit() {
    StopLevelStart();
    StopAllTasks();
    EndBonusSpeedUp();
    StartTask(QuitCoroutine());
}

engine::FrameTask SessionAssistant::QuitCoroutine() {
    while (Animating()) co_await engine::NextFrame();
    isPlaying = false;
    // The field is hidden and removed only if the camera is still playing; otherwise the loading
    // page follows directly.
    if (GameCamera::main && GameCamera::main->playing) {
        ShowPage("Field");
        co_await GameCamera::main->HideFieldRoutine();
        if (FieldAssistant::main) FieldAssistant::main->RemoveField();
        while (Animating()) co_await engine::NextFrame();
    }
    ShowPage("Loading");
    while (Animating()) co_await engine::NextFrame();
    co_await engine::WaitSeconds(0.5);
    ShowPage("LevelList");
}

void SessionAssistant::Update() {
    if (!bonusRunning) return;
    // Each step is a share of the frame that shows it.
    bonusShown +=
        engine::Time::unscaledDeltaTime() / static_cast<float>(engine::Time::stepsPerFrame());
    bool tapped = engine::Input::GetMouseButtonDown(0);
    for (const engine::Touch& t : engine::Input::touches())
        tapped = tapped || t.phase == engine::TouchPhase::Began;
    bonusSkipped = bonusSkipped || tapped;
    engine::Time::setStepsPerFrame(bonusSkipped ? bonuspace::kSkip
                                                : bonuspace::StepsPerFrame(bonusShown));
}

void SessionAssistant::EndBonusSpeedUp() {
    // Cleared together with the speed, or the next tap would make Update raise it again.
    bonusRunning = false;
    engine::Time::setStepsPerFrame(1);
}

void SessionAssistant::OnApplicationPause(bool /*paused*/) {
    if (isPlaying) ShowPage("Pause");
}
