// A level in the shipped game as a player goes through it: the board gliding
// in, restarting, the hint, the pause page's sound switch, the bonus at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "ui/ScoreBar.h"
#include "ui/ScoreBarStar.h"
#include "ui/ScoreCounter.h"
#include "view/ControlAssistant.h"
#include "view/GameCamera.h"

namespace {

// Runs the shipped game frame by frame from level 1 and checks what a player would see while a
// level starts, is paused, restarted, lost or won. Each test builds its own ShippedGame, waits
// with RunUntil for a page to settle or a state to come, then acts by taps and drags. To reach an
// ending quickly, tests write score or movesCount straight into SessionAssistant::main and let the
// game react. Session, profile and board are reached through statics, so what a test reads belongs
// to the game now running. ASSERT guards the steps that later lines depend on, while EXPECT holds
// the behaviour under test.
bool Playing() {
    return SessionAssistant::main && SessionAssistant::main->isPlaying;
}

// Looks for an exact page name in the recorded list. An empty list gives false, so callers clear
// g.pages just before the stretch they want to judge.
bool Shown(const std::vector<std::string>& pages, const std::string& page) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

TEST(LevelInTheGame, TheBoardGlidesInOnTheEasedCurve) {
    ShippedGame::Options o;
    o.level = 1;
    ShippedGame h(o);
    ASSERT_TRUE(h.RunUntil([&] { return h.Settled("LevelSelectedPopup"); }, 5));
    ASSERT_TRUE(h.TapElement("LevelSelectedPopup/Window/StartButton"));
    ASSERT_TRUE(h.RunUntil([&] { return GameCamera::main->playing; }, 10));
    std::vector<float> heights;
    // 120 frames is more than twice the 55 the glide may take, so the last sample is the board at
    // rest and can serve as the target of the curve.
    for (int i = 0; i < 120; ++i) {
        h.Frame();
        heights.push_back(GameCamera::main->transform().position().y);
    }
    const float target = heights.back();
    const float start = GameCamera::parking.y;
    // Without a real distance between start and target, each expected height below would be nearly
    // the same and the curve check would pass on a board that stands still.
    ASSERT_LT(target, start - 1) << "the board never came into view";
    // The show task's first step ran in the frame the session started.
    float t = 0;
    // One frame of the easing: speed is lowest at both ends and highest halfway. With a frame of
    // 1/60 s, x = 0 moves by 0.05 * 6 / 60 = 0.005 and x = 0.5 by 0.55 * 6 / 60 = 0.055. The 0.05
    // is what lets it leave 0 at all; without it the first step would be zero.
    auto advance = [](float x) {
        return x + ((0.5f - std::fabs(0.5f - x)) + 0.05f) * ShippedGame::dt * 6;
    };
    t = advance(t);
    // Counts the frames up to and including the one where t reaches 1. Solving the easing gives 2
    // * ln(11) / 6, about 0.8 s or 48 frames, so the limits below leave some eight frames on
    // either side.
    int eased = 0;
    for (float y : heights) {
        t = advance(t);
        // The last step can carry t past 1, so it is capped there; otherwise the expected height
        // would overshoot the target.
        const float expected = start + (target - start) * std::min(t, 1.0f);
        EXPECT_NEAR(y, expected, 1e-3f) << "frame " << eased;
        ++eased;
        // Leaves after the comparison, so the frame that arrives is still checked against the
        // target itself.
        if (t >= 1) break;
    }
    // About 0.8 s at 60 frames a second, slow at both ends.
    EXPECT_GT(eased, 40);
    EXPECT_LT(eased, 56);
}

TEST(LevelInTheGame, PlayRestartAndTryAgainGoStraightToTheBoard) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    // Drops the pages recorded on the way to the map, so that the check for "Loading" covers the
    // level start alone.
    g.pages.clear();
    ASSERT_TRUE(g.EnterLevel(1));
    EXPECT_FALSE(Shown(g.pages, "Loading"));

    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
    g.pages.clear();
    // A score other than 0 makes the restart visible. The wait for 0 below shows that the old
    // session is gone; without it, the wait for Playing() could be met by the session that was
    // paused.
    SessionAssistant::main->score = 50;
    ASSERT_TRUE(g.TapElement("Pause/Window/RestartButton"));
    ASSERT_TRUE(g.RunUntil([] { return SessionAssistant::main->score == 0; }, 1));
    ASSERT_TRUE(g.RunUntil([&] { return Playing() && g.Settled("Field"); }, 10));
    // Comparing the whole list rules out a loading page, the map and the level popup in between,
    // and also Field being recorded twice.
    EXPECT_EQ(g.pages, std::vector<std::string>{"Field"});
    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_EQ(SessionAssistant::main->movesCount, LevelProfile::main->limit);

    // Out of moves below the first star: lost; "Try again" starts it again at once.
    SessionAssistant::main->movesCount = 0;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouLose"); }, 15));
    auto* label = g.Find("YouLose/Window/RetryButton")->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(label->text, "Try again");
    g.pages.clear();
    ASSERT_TRUE(g.TapElement("YouLose/Window/RetryButton"));
    ASSERT_TRUE(g.RunUntil([&] { return Playing() && g.Settled("Field"); }, 10));
    EXPECT_EQ(g.pages, std::vector<std::string>{"Field"});
    EXPECT_EQ(SessionAssistant::main->score, 0);
}

TEST(LevelInTheGame, AMoveEndsTheHintAtOnce) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    SessionAssistant* s = SessionAssistant::main;
    ASSERT_TRUE(g.RunUntil([&] { return !s->hintChips.empty(); }, 10));
    g.Seconds(0.3f);  // well into the fading
    // A copy, because the move may change the session's own list. The chips are held by Ref, so
    // one that is destroyed by the move reads as null below and is skipped.
    std::vector<engine::Ref<Chip>> hinted = s->hintChips;
    std::vector<Move> moves = s->FindMoves();
    ASSERT_FALSE(moves.empty());
    Slot* from = Slot::GetSlot(moves.front().from);
    Slot* to = Slot::GetSlot(moves.front().to);
    g.Drag(ShippedGame::BoardToScreen(from->transform().position()),
           ShippedGame::BoardToScreen(to->transform().position()));
    // Checked straight after the drag with no further frames, which is what "at once" means here:
    // the flashing must have stopped and its effects on size and opacity must be undone.
    for (const engine::Ref<Chip>& c : hinted) {
        Chip* chip = c.get();
        if (!chip) continue;
        EXPECT_FALSE(chip->IsPlaying("Flashing"));
        engine::GameObject* body = chip->gameObject()->Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->transform().localScale.x, 1);
        if (auto* sprite = body->GetComponent<engine::SpriteRenderer>()) {
            EXPECT_FLOAT_EQ(sprite->color.a, 1);
        }
    }
}

TEST(LevelInTheGame, APressBesideTheBoardNeverDragsTheChipTappedBefore) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.RunUntil([&] { return Playing() && g.Settled("Field"); }, 10));
    g.Seconds(1);  // the board glides in
    // The handler keeps its own share of the counter, so the count stays valid even if the
    // subscription outlives this test's locals.
    auto asked = std::make_shared<int>(0);
    ControlAssistant::swap += [asked](Chip*, Side) { ++*asked; };
    const engine::Vector2 chip =
        ShippedGame::BoardToScreen(Slot::GetSlot(3, 3)->transform().position());
    const std::optional<engine::Vector2> bar = g.ElementCentre("Field/Portrait/Layout/TopBar");
    ASSERT_TRUE(bar);
    // Pressed on the score bar, and on the screen's edge where nothing is.
    for (const engine::Vector2 at : {*bar, engine::Vector2{1, chip.y}}) {
        g.Tap(chip);  // a press that tracks the chip, then no drag
        // Starts away from the chip just tapped. If that chip were still tracked from the tap,
        // this drag would ask for a swap with it.
        g.Drag(at, at + engine::Vector2{0, 60});
        g.Frames(2);
        EXPECT_EQ(*asked, 0) << "pressed at " << at.x << ", " << at.y;
    }
    // A drag from the chip itself still asks.
    g.Drag(chip, chip + engine::Vector2{0, 60});
    // Also proves that a drag of 60 is long enough to ask for a swap, so the zeros above come from
    // where the press landed and not from too short a drag.
    EXPECT_GT(*asked, 0);
}

TEST(LevelInTheGame, ThePausePagesSoundIconMutesTheEffectsAndIsRemembered) {
    {
        // The inner scope ends this game before the second one is built, since both are reached
        // through the same statics.
        ShippedGame g;
        ASSERT_TRUE(g.EnterLevel(1));
        ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
        auto* icon = g.Find("Pause/Window/SoundButton/Icon")->GetComponent<engine::Image>();
        EXPECT_EQ(icon->sprite.name(), "icon_sound_on");
        ASSERT_TRUE(g.TapElement("Pause/Window/SoundButton"));
        EXPECT_EQ(icon->sprite.name(), "icon_sound_off");
        // The fallback is the opposite of the expected value, here and when unmuting below, so a
        // key that was not stored at all fails the check instead of matching by default.
        EXPECT_EQ(engine::Prefs::Shared().GetInt("SFX Mute", 0), 1);
        EXPECT_EQ(engine::Prefs::Shared().GetInt("Mute", 0), 0) << "the music plays on";
        // Gives sounds started by the tap itself time to enter the history before its size is
        // taken, so they are not mistaken for the shot below.
        g.Seconds(0.5f);
        const std::size_t heard = engine::AudioSource::history().size();
        AudioAssistant::Shot("SwapSuccess");
        EXPECT_EQ(engine::AudioSource::history().size(), heard);

        ASSERT_TRUE(g.TapElement("Pause/Window/SoundButton"));
        EXPECT_EQ(icon->sprite.name(), "icon_sound_on");
        EXPECT_EQ(engine::Prefs::Shared().GetInt("SFX Mute", 1), 0);
        g.Seconds(0.5f);
        AudioAssistant::Shot("SwapSuccess");
        // The count in heard dates from the muted part, so a sound made by the second tap would be
        // in the history too. That is why this asks for more and not for exactly one more.
        EXPECT_GT(engine::AudioSource::history().size(), heard);
    }
    // The first game ended with the effects on, so a muted icon in this one has to come from the
    // stored value given here.
    ShippedGame::Options muted;
    muted.storedInts = {{"SFX Mute", 1}};
    ShippedGame g(muted);
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
    EXPECT_EQ(g.Find("Pause/Window/SoundButton/Icon")->GetComponent<engine::Image>()->sprite.name(),
              "icon_sound_off");
    EXPECT_TRUE(AudioAssistant::main->sfxMute);
}

// What one run of the bonus left behind, copied out because the game is gone when WinEarly
// returns. An empty page means that the run never got as far as the bonus.
struct BonusRun {
    int score = 0;
    std::string page;
    int bonusFrames = 0;
    int stepsAtTheEnd = 0;
    // Frames with "Tap to skip" on screen, before and after the first tap.
    int skipShownBefore = 0, skipShownAfter = 0;
};

// Level 1 won early (the third star reached with every move left), the bonus
// watched to its result page, tapped on or not.
BonusRun WinEarly(bool tap) {
    BonusRun r;
    ShippedGame g;
    if (!g.EnterLevel(1)) return r;
    SessionAssistant* s = SessionAssistant::main;
    // Reaching the third star is enough to end the level, so the bonus starts with the full count
    // of moves still unspent.
    s->score = LevelProfile::main->thirdStarScore;
    if (!g.RunUntil([&] { return s->bonusRunning; }, 10)) return r;
    const engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    engine::GameObject* skip = g.Find("Field/TapToSkip/Label");
    bool tapped = false;
    // The cap of 60 * 300 = 18000 passes ends the loop if the bonus never finishes; the page and
    // frame checks in the test then fail instead of the run hanging.
    while (s->bonusRunning && r.bonusFrames < 60 * 300) {
        // Counted before this pass acts, so the pass that makes the tap still belongs to "before",
        // and "after" starts with the next one.
        if (skip && skip->activeInHierarchy()) ++(tapped ? r.skipShownAfter : r.skipShownBefore);
        // The tap takes the place of g.Frame() in this pass, and the pass counts as one. A skip
        // that works therefore ends with bonusFrames a little above 20.
        if (tap && r.bonusFrames == 20) {
            g.Tap(centre);
            tapped = true;
        } else {
            g.Frame();
        }
        ++r.bonusFrames;
    }
    // The result is not checked here: if neither page comes, r.page holds some other name and the
    // comparison in the test fails.
    g.RunUntil([&] { return g.Page() == "YouWin" || g.Page() == "YouWinBestScore"; }, 5);
    r.score = s->score;
    r.page = g.Page();
    r.stepsAtTheEnd = engine::Time::stepsPerFrame();
    return r;
}

// The end plays faster on screen by itself, and a tap skips to the result:
// the same steps either way, so the same score.
TEST(LevelInTheGame, TappingDuringTheBonusSkipsToTheResultAndChangesNothingElse) {
    const BonusRun calm = WinEarly(false);
    const BonusRun tapped = WinEarly(true);
    ASSERT_FALSE(calm.page.empty());
    EXPECT_EQ(calm.page, "YouWinBestScore");
    EXPECT_EQ(tapped.page, calm.page);
    // Equal scores need both runs to play the same board step for step, so a skip that dropped or
    // reordered steps of the bonus would show up here.
    EXPECT_EQ(tapped.score, calm.score);
    EXPECT_GT(calm.score, 0);
    EXPECT_LE(calm.bonusFrames, 3 * 60) << "the end alone runs for more than 3 s";
    // Skipped: a few frames after the tap.
    EXPECT_LT(tapped.bonusFrames, 20 + 30);
    // Skipping runs several steps in one frame, and that has to be back to one by the result page,
    // or whatever follows would run too fast.
    EXPECT_EQ(tapped.stepsAtTheEnd, 1);
    EXPECT_GT(calm.skipShownBefore, calm.bonusFrames / 2) << "\"Tap to skip\" not shown";
    EXPECT_EQ(tapped.skipShownAfter, 0) << "\"Tap to skip\" shown after the tap";
}

// A new session after a won one (the result page's restart or next level)
// starts from a score of 0 on screen: no counting down from the last score,
// no bar draining, none of the last session's stars lit on the bar.
TEST(LevelInTheGame, ANewSessionShowsItsOwnScoreFromItsFirstFrame) {
    for (const char* button : {"RestartButton", "NextButton"}) {
        SCOPED_TRACE(button);
        ShippedGame g;
        ASSERT_TRUE(g.EnterLevel(1));
        SessionAssistant* s = SessionAssistant::main;
        // Well above the third star, so a counter, bar or star that kept anything from this
        // session would have something plain to show.
        s->score = LevelProfile::main->thirdStarScore + 500;
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouWinBestScore"); }, 120));
        ASSERT_TRUE(g.TapElement(std::string("YouWinBestScore/Window/") + button));
        if (std::string(button) == "NextButton") {
            ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 20));
            ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
        }
        ASSERT_TRUE(g.RunUntil([&] { return SessionAssistant::main->score == 0; }, 20));
        // One frame for the counter, bar and stars to take up the new session before they are
        // sampled.
        g.Frame();
        int shownMost = 0, litMost = 0;
        float barMost = 0;
        for (int i = 0; i < 30; ++i) {
            // Keeps the highest number seen over the 30 frames, so a counter that starts high and
            // runs down to 0 is caught. Inactive counters are left out, and the label must hold a
            // plain number for stoi.
            for (ScoreCounter* c : g.scene->FindObjectsOfType<ScoreCounter>())
                if (c->gameObject()->activeInHierarchy() && c->label)
                    shownMost = std::max(shownMost, std::stoi(c->label->text));
            for (ScoreBar* b : g.scene->FindObjectsOfType<ScoreBar>())
                if (b->gameObject()->activeInHierarchy()) barMost = std::max(barMost, b->current);
            // Adds one for each lit star in each frame, so a single star lit throughout would give
            // 30. The total is not a count of stars; what matters is whether it is 0.
            for (ScoreBarStar* star : g.scene->FindObjectsOfType<ScoreBarStar>())
                if (star->gameObject()->activeInHierarchy() && star->image &&
                    star->image->enabled())
                    ++litMost;
            g.Frame();
        }
        EXPECT_EQ(shownMost, 0) << "the counter shows the last session's score";
        EXPECT_EQ(barMost, 0) << "the bar shows the last session's score";
        EXPECT_EQ(litMost, 0) << "stars of the last session lit on the bar";
    }
}

// The board is built while the play page's bars come in, out of the camera's
// sight, then glides in: no cell of it is on screen before the session starts.
TEST(LevelInTheGame, TheNewBoardIsBuiltOutOfSight) {
    ShippedGame g;
    // Grows on each call for each cell found, so it counts sightings and not cells.
    int cellsBuilt = 0;
    auto noCellInView = [&] {
        // From the moment the session is switched on the board may be in view, so the rule applies
        // up to then.
        if (SessionAssistant::main->gameObject()->activeInHierarchy()) return true;
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // Before a profile is loaded both sizes are 0, the loops below do nothing and the answer
        // is that no cell is in view.
        const int width = LevelProfile::main ? LevelProfile::main->width : 0;
        const int height = LevelProfile::main ? LevelProfile::main->height : 0;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (Slot* cell = Slot::GetSlot(x, y)) {
                    ++cellsBuilt;
                    const engine::Vector2 at =
                        ShippedGame::BoardToScreen(cell->transform().position());
                    if (at.x > 0 && at.x < w && at.y > 0 && at.y < h) return false;
                }
        return true;
    };
    // Stops at the first frame that breaks the rule, or else when play begins. No frame runs after
    // that, so asking noCellInView() again below tells which of the two ended the wait.
    auto playingOrInView = [&] { return !noCellInView() || (Playing() && g.Settled("Field")); };

    // From the map: the game's first level start.
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frame();
    LevelButton* button = nullptr;
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>())
        if (b->level == 1) button = b;
    ASSERT_NE(button, nullptr);
    // The button lives in the map's world, so its place on screen comes from the map's camera and
    // not from BoardToScreen.
    const engine::Vector3 on =
        LevelMap::main->mapCamera->WorldToScreenPoint(button->transform().position());
    g.Tap({on.x, on.y});
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3));
    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
    ASSERT_TRUE(g.RunUntil(playingOrInView, 10));
    EXPECT_TRUE(noCellInView()) << "the board stands in view while it is built";
    // Shows that the check met real cells while the board was being built; with none, it would
    // have passed without testing anything.
    EXPECT_GT(cellsBuilt, 0);
}

// "Try again" and the pause page's restart: the bars show the new game from
// the first frame, and the board area never stands empty for more than a
// frame or two.
TEST(LevelInTheGame, TryAgainAndRestartShowAFreshBarOverABoardFromTheFirstFrame) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.RunUntil([&] { return Playing() && g.Settled("Field"); }, 10));
    g.Seconds(2);  // glided in
    // Counts the cells whose centre is on screen, whichever board they belong to. The old board
    // staying up until the new one replaces it therefore counts as a filled area.
    auto cellsInView = [] {
        int n = 0;
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        for (Slot* cell : Slot::AllLive()) {
            const engine::Vector2 at = ShippedGame::BoardToScreen(cell->transform().position());
            if (at.x > 0 && at.x < w && at.y > 0 && at.y < h) ++n;
        }
        return n;
    };
    const int whole = cellsInView();
    ASSERT_GT(whole, 0);
    // Gives nothing when the object is missing, inactive or has no Text, so the loop below can
    // tell a hidden label from one with a wrong value.
    auto text = [&](const char* path) {
        engine::GameObject* o = g.Find(path);
        engine::Text* t = o && o->activeInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
        return t ? std::optional<std::string>(t->text) : std::nullopt;
    };
    const std::string limit = std::to_string(LevelProfile::main->limit);

    struct Way {
        const char* name;
        std::function<bool()> open;  // to the page with the button
        const char* button;
    };
    // The two ways share one game and run in this order, so the second starts from the session
    // that the restart produced.
    const Way ways[] = {
        {"Restart",
         [&] {
             return g.TapElement("Field/Portrait/Layout/TopBar/PauseButton") &&
                    g.RunUntil([&] { return g.Settled("Pause"); }, 3);
         },
         "Pause/Window/RestartButton"},
        {"Try again",
         [&] {
             SessionAssistant::main->movesCount = 0;
             return g.RunUntil([&] { return g.Settled("YouLose"); }, 15);
         },
         "YouLose/Window/RetryButton"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A score that would be noticed if it stayed on the bar. It also has to lie below the
        // first star, or running out of moves would win the level instead of leading to YouLose.
        SessionAssistant::main->score = 40;
        ASSERT_TRUE(way.open());
        g.Seconds(0.5f);  // the counter catches up with the old score
        ASSERT_TRUE(g.TapElement(way.button));
        int empty = 0, stale = 0, frames = 0;
        while (!(Playing() && g.Settled("Field")) && frames < 600) {
            // Sampled before the frame is advanced, so the state right after the tap is judged as
            // well.
            if (cellsInView() < whole) ++empty;
            const auto score = text("Field/Portrait/Layout/TopBar/Score/Counter/Text");
            const auto left = text("Field/Portrait/Layout/TopBar/Moves/Count/Text");
            // A label that is absent counts as stale too: the bars must be up with the new values
            // in each frame of the wait.
            if (!score || !left || *score != "0" || *left != limit) ++stale;
            g.Frame();
            ++frames;
        }
        // Watches 60 more frames after play has begun, so a gap while the new board takes its
        // place adds to the same count.
        for (int i = 0; i < 60; ++i, g.Frame())
            if (cellsInView() < whole) ++empty;
        EXPECT_LE(empty, 2) << "frames with the board area not filled";
        EXPECT_EQ(stale, 0) << "frames with the last game's score or moves";
        EXPECT_EQ(SessionAssistant::main->movesCount, LevelProfile::main->limit);
    }
}

TEST(LevelInTheGame, ADragWhileTheSessionIsOffMakesNoMoveAndNoWarning) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.RunUntil([&] { return Playing() && g.Settled("Field"); }, 10));
    SessionAssistant* s = SessionAssistant::main;
    const std::vector<Move> moves = s->FindMoves();
    ASSERT_FALSE(moves.empty());
    Chip* chip = Slot::GetSlot(moves.front().from)->chip();
    ASSERT_NE(chip, nullptr);
    const int before = s->GetMovesCount();
    int warnings = 0;
    const int subscription = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        // Counts whatever is not a plain message, so errors are caught along with warnings.
        if (e.level != engine::LogLevel::Message) ++warnings;
    });
    s->gameObject()->SetActive(false);  // as while the next board is built
    // Calls the swap directly, past the drag handling. A move is taken to go right or up: from (2,
    // 3) to (3, 3) gives Right, and from (2, 3) to (2, 4) gives Top.
    Chip::Swap(chip, moves.front().to.x > moves.front().from.x ? Side::Right : Side::Top);
    g.Frames(30);
    // Switched on again and run for 30 more frames, so a swap that was merely held back would
    // still be noticed.
    s->gameObject()->SetActive(true);
    g.Frames(30);
    // The handler refers to the local counter, so it has to be removed before that goes out of
    // scope.
    engine::Log::Unsubscribe(subscription);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(s->GetMovesCount(), before);
}

// The board is built while the play page is already up: the pause page's
// Home and Restart work then too, without a half-built board left behind
// or a session started on it.
TEST(LevelInTheGame, LeavingFromThePausePageWhileTheBoardIsBuiltEndsThatStart) {
    for (const char* button : {"Pause/Window/HomeButton", "Pause/Window/RestartButton"}) {
        ShippedGame g;
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
        Level::LoadLevel(1);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3));
        ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
        // Caught while the board grows (the session is switched off then).
        ASSERT_TRUE(g.RunUntil(
            [&] {
                return !SessionAssistant::main->gameObject()->activeSelf() && g.Settled("Field");
            },
            5));
        ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton")) << button;
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3)) << button;
        // Opening the pause page took some frames. If the build had finished meanwhile, the tap
        // below would test an ordinary exit from a running level.
        ASSERT_FALSE(SessionAssistant::main->gameObject()->activeSelf()) << button;
        int warnings = 0;
        const int subscription = engine::Log::Subscribe([&](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Message) ++warnings;
        });
        ASSERT_TRUE(g.TapElement(button));
        const bool home = std::string(button) == "Pause/Window/HomeButton";
        if (home) {
            EXPECT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 10)) << g.Page();
            // Time for a build that was not really stopped to go on and leave slots behind or
            // start a session.
            g.Frames(30);
            EXPECT_FALSE(Playing());
            EXPECT_TRUE(g.scene->FindObjectsOfType<Slot>().empty()) << "a half-built board stayed";
        } else {
            EXPECT_TRUE(g.RunUntil([&] { return Playing() && g.Settled("Field"); }, 10))
                << g.Page();
            EXPECT_EQ(SessionAssistant::main->movesCount, LevelProfile::main->limit);
        }
        engine::Log::Unsubscribe(subscription);
        EXPECT_EQ(warnings, 0) << button;
    }
}

}  // namespace

namespace {

// The bars stay in view under the result page; their best is the one just stored.
TEST(LevelInTheGame, TheBarsShowTheNewBestUnderTheResult) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    // Looked up once and kept through the end of the level, so the check at the bottom reads the
    // same label under the result page.
    engine::Text* best =
        g.Find("Field/Portrait/Layout/BottomBar/Best/Text")->GetComponent<engine::Text>();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->text, "Best 0");
    SessionAssistant::main->score = LevelProfile::main->thirdStarScore + 500;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouWinBestScore"); }, 120));
    // Compares with the score as it stands now and not with the value set above, because the bonus
    // can add to it before the result page.
    EXPECT_EQ(best->text, "Best " + std::to_string(SessionAssistant::main->score));
}

}  // namespace
