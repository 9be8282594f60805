// The boosters as the game ships them: the play page's bar with the counts,
// picking one (its icon and name over the board), the back key letting it go,
// the hammer and the free swap used by taps and drags, and the lost page's
// five moves more, offered once.

#include <gtest/gtest.h>

#include <string>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/BoosterBlow.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/ProfileAssistant.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"

namespace {

const std::string kBar = "Field/Portrait/Layout/BottomBar/Boosters/";

// A player past the first levels (whose first move is shown, with no booster
// taken meanwhile), on level 4's board.
ShippedGame::Options OnLevel4() {
    ShippedGame::Options o;
    o.storedInts = {{"Profile_current_level", 5}};
    return o;
}

bool Playing(ShippedGame& g) {
    return g.Settled("Field") && SessionAssistant::main->isPlaying &&
           SessionAssistant::main->CanIWait();
}

std::string Shown(ShippedGame& g, const std::string& path) {
    engine::GameObject* o = g.Find(path);
    return o ? o->GetComponent<engine::Text>()->text : "(none)";
}

int InHand(Booster b) {
    return ProfileAssistant::main->local_profile.BoosterCount(b);
}

engine::Vector2 CellOnScreen(Slot* s) {
    return ShippedGame::BoardToScreen(s->transform().position());
}

// A chip whose right neighbour it matches nothing with either way: the pair a
// free swap keeps though a plain swap would not.
Slot* PairWithoutAMatch() {
    SessionAssistant* s = SessionAssistant::main;
    for (Slot* a : Slot::AllLive()) {
        Slot* b = (*a)[Side::Right];
        if (!a->chip() || !b || !b->chip() || a->block || b->block) continue;
        if (a->chip()->chipType != "SimpleChip" || b->chip()->chipType != "SimpleChip") continue;
        bool useful = false;
        for (const Move& m : s->FindMoves())
            useful = useful || (m.from == a->coord && m.to == b->coord);
        if (!useful) return a;
    }
    return nullptr;
}

TEST(BoostersInTheGame, PickedOnTheBarShownOverTheBoardAndLetGoByTheBackKey) {
    ShippedGame g(OnLevel4());
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    ASSERT_TRUE(g.EnterLevel(4));
    ASSERT_TRUE(g.RunUntil([&] { return Playing(g); }, 10));
    // A new player's stock, on the bar.
    EXPECT_EQ(Shown(g, kBar + "Hammer/Badge/Count/Text"), "2");
    EXPECT_EQ(Shown(g, kBar + "FreeSwap/Badge/Count/Text"), "2");
    EXPECT_EQ(Shown(g, kBar + "ExtraMoves/Badge/Count/Text"), "1");
    EXPECT_FALSE(g.Find("Field/Portrait/Layout/BottomBar/SelectedBooster")->activeSelf());

    ASSERT_TRUE(g.TapElement(kBar + "FreeSwap"));
    g.Frames(2);
    EXPECT_EQ(SessionAssistant::main->selectedBooster, Booster::FreeSwap);
    EXPECT_TRUE(g.Find(kBar + "FreeSwapRing")->activeSelf());
    ASSERT_TRUE(g.Find("Field/Portrait/Layout/BottomBar/SelectedBooster")->activeInHierarchy());
    EXPECT_EQ(Shown(g, "Field/Portrait/Layout/BottomBar/SelectedBooster/Name/Text"), "Free swap");
    EXPECT_EQ(g.Find("Field/Portrait/Layout/BottomBar/SelectedBooster/Icon")
                  ->GetComponent<engine::Image>()
                  ->sprite.name(),
              "icon_free_swap");

    // One picked in place of another: the icon and the name follow.
    ASSERT_TRUE(g.TapElement(kBar + "Hammer"));
    g.Frames(2);
    EXPECT_EQ(Shown(g, "Field/Portrait/Layout/BottomBar/SelectedBooster/Name/Text"), "Hammer");
    EXPECT_EQ(g.Find("Field/Portrait/Layout/BottomBar/SelectedBooster/Icon")
                  ->GetComponent<engine::Image>()
                  ->sprite.name(),
              "icon_hammer");
    EXPECT_FALSE(g.Find(kBar + "FreeSwapRing")->activeSelf());

    // The back key lets it go, and does not pause the level.
    g.Key(engine::KeyCode::Escape);
    g.Frames(30);
    EXPECT_FALSE(SessionAssistant::main->selectedBooster);
    EXPECT_EQ(g.Page(), "Field");
    EXPECT_FALSE(g.Find("Field/Portrait/Layout/BottomBar/SelectedBooster")->activeSelf());
    // With nothing picked it pauses, as ever.
    g.Key(engine::KeyCode::Escape);
    EXPECT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
}

TEST(BoostersInTheGame, TheHammerAndTheFreeSwapAreUsedByTouchAndSpendOneEach) {
    ShippedGame g(OnLevel4());
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    ASSERT_TRUE(g.EnterLevel(4));
    ASSERT_TRUE(g.RunUntil([&] { return Playing(g); }, 10));
    SessionAssistant* s = SessionAssistant::main;
    const int moves = s->movesCount;

    ASSERT_TRUE(g.TapElement(kBar + "Hammer"));
    g.Frames(2);
    Slot* target = PairWithoutAMatch();
    ASSERT_NE(target, nullptr);
    engine::Ref<Chip> hit = target->chip();
    g.Tap(CellOnScreen(target));
    EXPECT_FALSE(g.scene->FindObjectsOfType<BoosterBlow>().empty()) << "the hammer's mark shows";
    ASSERT_TRUE(g.RunUntil([&] { return !hit; }, 2)) << "the tapped chip is broken";
    EXPECT_EQ(InHand(Booster::Hammer), 1);
    g.Frames(2);
    EXPECT_EQ(Shown(g, kBar + "Hammer/Badge/Count/Text"), "1");
    EXPECT_FALSE(s->selectedBooster);
    EXPECT_EQ(s->movesCount, moves);

    g.Seconds(2);  // the cells over the broken chip refilled
    ASSERT_TRUE(g.RunUntil([&] { return Playing(g); }, 10));
    ASSERT_TRUE(g.TapElement(kBar + "FreeSwap"));
    g.Frames(2);
    Slot* a = PairWithoutAMatch();
    ASSERT_NE(a, nullptr);
    Slot* b = (*a)[Side::Right];
    engine::Ref<Chip> left = a->chip(), right = b->chip();
    g.Drag(CellOnScreen(a), CellOnScreen(b));
    ASSERT_TRUE(g.RunUntil([&] { return !s->swaping && Playing(g); }, 5));
    EXPECT_EQ(b->chip(), left.get()) << "kept without a match";
    EXPECT_EQ(a->chip(), right.get());
    EXPECT_EQ(InHand(Booster::FreeSwap), 1);
    EXPECT_EQ(s->movesCount, moves);
    EXPECT_EQ(s->boostersUsed, (std::array<std::int32_t, 3>{1, 1, 0}));
}

// Runs the level out of moves on its board as it stands.
void OutOfMoves(ShippedGame& g) {
    ASSERT_TRUE(g.RunUntil([&] { return Playing(g); }, 10));
    SessionAssistant::main->movesCount = 0;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouLose"); }, 15));
}

TEST(BoostersInTheGame, TheLostPageOffersFiveMovesMoreOnceAndTheLevelGoesOn) {
    ShippedGame g(OnLevel4());
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    ASSERT_TRUE(g.EnterLevel(4));
    OutOfMoves(g);
    ASSERT_TRUE(g.Find("YouLose/Window/ExtraMovesButton")->activeInHierarchy());
    const int score = SessionAssistant::main->score;
    engine::Ref<Chip> kept = Slot::AllLive().front()->chip();

    ASSERT_TRUE(g.TapElement("YouLose/Window/ExtraMovesButton"));
    ASSERT_TRUE(g.RunUntil([&] { return Playing(g); }, 5));
    SessionAssistant* s = SessionAssistant::main;
    EXPECT_EQ(s->movesCount, 5);
    EXPECT_EQ(s->score, score) << "the same game, from where it was";
    EXPECT_TRUE(kept) << "on the same board";
    EXPECT_EQ(InHand(Booster::ExtraMoves), 0);
    g.Frames(2);
    EXPECT_EQ(Shown(g, kBar + "ExtraMoves/Badge/Count/Text"), "0");

    // Lost again: no second offer, even to a player who holds more.
    ProfileAssistant::main->local_profile.AddBoosters(Booster::ExtraMoves, 3);
    OutOfMoves(g);
    EXPECT_FALSE(g.Find("YouLose/Window/ExtraMovesButton")->activeInHierarchy());
    EXPECT_TRUE(g.Find("YouLose/Window/RetryButton")->activeInHierarchy());
}

TEST(BoostersInTheGame, APlayerWithoutExtraMovesIsNotOfferedThem) {
    ShippedGame::Options o = OnLevel4();
    o.storedTexts = {{"Profile_boosters", "hammer:1;swap:1;moves:0"}};
    ShippedGame g(o);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    ASSERT_TRUE(g.EnterLevel(4));
    OutOfMoves(g);
    EXPECT_FALSE(g.Find("YouLose/Window/ExtraMovesButton")->activeInHierarchy());
}

}  // namespace

namespace {

// Wins the level being played with its three stars, as the tester's command does.
void WinWithThreeStars(ShippedGame& g) {
    ASSERT_TRUE(g.RunUntil([&] { return Playing(g); }, 10));
    SessionAssistant* s = SessionAssistant::main;
    s->score = LevelProfile::main->thirdStarScore;
    s->movesCount = 0;
    s->reachedTheTarget = true;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouWin") || g.Settled("YouWinBestScore"); }, 30))
        << g.Page() << " " << SessionAssistant::main->movesCount;
}

std::string EarnedLine(ShippedGame& g) {
    return Shown(g, g.Page() + "/Window/BoostersEarned");
}

}  // namespace

TEST(BoostersInTheGame, AWinEarnsWhatTheRulesGiveOnceAndThePageSaysSo) {
    ShippedGame::Options o;
    o.storedInts = {{"Profile_current_level", 16}};
    o.storedTexts = {{"Profile_score", "1:100"}};
    o.level = 15;
    ShippedGame g(o);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
    const std::array<int, 3> before = ProfileAssistant::main->local_profile.boosters;
    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));

    // An episode's last level, first won, with three stars: one of each and
    // the three stars' extra moves.
    WinWithThreeStars(g);
    std::array<int, 3> now = ProfileAssistant::main->local_profile.boosters;
    EXPECT_EQ(now, (std::array<int, 3>{before[0] + 1, before[1] + 1, before[2] + 2}));
    EXPECT_EQ(EarnedLine(g), "Earned: a hammer, a free swap and 2 x +5 moves");
    // Kept in the store at once.
    EXPECT_NE(engine::Prefs::Shared().GetString("Profile_boosters"), "");

    // Won again: nothing more.
    ASSERT_TRUE(g.TapElement(g.Page() + "/Window/RestartButton"));
    WinWithThreeStars(g);
    EXPECT_EQ(ProfileAssistant::main->local_profile.boosters, now);
    EXPECT_EQ(EarnedLine(g), "");
}
