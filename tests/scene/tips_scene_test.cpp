// The first-time tips in the shipped game: a card the first time a level shows
// something new, which holds the board until it is dismissed and is shown
// only once per profile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "bot/BoardReadiness.h"
#include "chips/Chip.h"
#include "debug/DebugPanel.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "tips/FirstMoveGuide.h"
#include "tips/TipAssistant.h"
#include "view/GameCamera.h"

namespace fs = std::filesystem;

namespace {

std::string Showing() {
    return TipAssistant::main ? TipAssistant::main->Showing() : std::string();
}

std::string StoredTips() {
    return engine::Prefs::Shared().GetString("Profile_tips");
}

ShippedGame::Options WithTips() {
    ShippedGame::Options o;
    o.tips = true;
    return o;
}

engine::Vector2 CellOnScreen(int2 cell) {
    return ShippedGame::BoardToScreen(Slot::GetSlot(cell)->transform().position());
}

// Drags the chip of the first useful move; the moves left before it.
int DragAMove(ShippedGame& g) {
    std::vector<Move> moves = SessionAssistant::main->FindMoves();
    EXPECT_FALSE(moves.empty());
    const int before = SessionAssistant::main->movesCount;
    if (!moves.empty()) g.Drag(CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
    return before;
}

// Cards on, and level 1's first move already made: nothing holds the board at the start.
ShippedGame::Options WithTipsPastTheFirstMove() {
    ShippedGame::Options o = WithTips();
    o.storedTexts = {{"Profile_tips", FirstMoveGuide::SeenId(1)}};
    return o;
}

// Repaints level 1's board (7 by 7) so that nothing matches, except that
// dragging the chip at (3, 3) down lines up four at (1..4, 2).
void PaintALineOfFourMove() {
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y)
            if (Chip* c = Slot::GetSlot(x, y)->chip()) c->id = (x + 2 * y) % 5;
    for (int2 at : {int2(1, 2), int2(2, 2), int2(4, 2), int2(3, 3)})
        Slot::GetSlot(at)->chip()->id = 5;
}

bool LineBombOnTheBoard() {
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y)
            if (Chip* c = Slot::GetSlot(x, y)->chip(); c && c->chipType == "CrossBomb") return true;
    return false;
}

// On level 1's quiet board, makes a line bomb with a drag.
void MakeALineBomb(ShippedGame& g) {
    g.Seconds(1.5f);  // the board has glided in and its level's cards were asked for
    ASSERT_TRUE(g.RunUntil([] { return SessionAssistant::main->CanIWait(); }, 3));
    PaintALineOfFourMove();
    g.Drag(CellOnScreen({3, 3}), CellOnScreen({3, 2}));
}

TEST(TipsInTheGame, ATipIsShownOnceStoredAndShownAgainAfterClearData) {
    std::string stored;
    const std::string guided = FirstMoveGuide::SeenId(1);
    {
        ShippedGame g(WithTipsPastTheFirstMove());
        ASSERT_TRUE(g.EnterLevel(1));
        MakeALineBomb(g);
        ASSERT_TRUE(g.RunUntil([] { return Showing() == "line_bomb"; }, 3));
        EXPECT_TRUE(g.Find("TipCard")->activeSelf());
        EXPECT_EQ(StoredTips(), guided) << "stored only once the player has read it";
        ASSERT_TRUE(g.TapElement("TipCard/Room/Window"));
        EXPECT_EQ(Showing(), "");
        EXPECT_FALSE(g.Find("TipCard")->activeSelf());
        stored = StoredTips();
        EXPECT_EQ(stored, guided + ";line_bomb");
    }
    // The next run with the same store: the line bomb comes without its card.
    ShippedGame::Options again = WithTips();
    again.storedTexts = {{"Profile_tips", stored}};
    ShippedGame g(again);
    ASSERT_TRUE(g.EnterLevel(1));
    MakeALineBomb(g);
    g.Seconds(2);
    EXPECT_EQ(Showing(), "");

    engine::GameObject* panel = DebugPanel::main->gameObject();
    ASSERT_TRUE(g.TapElement(panel->Find("UnlockPanel/Unlock")));
    ASSERT_TRUE(g.TapElement(panel->Find("Body/ControlPanel/Show all")));
    g.Frame();
    ASSERT_TRUE(g.TapElement(DebugPanel::buttons.at("Clear Data")->gameObject()));
    ASSERT_TRUE(g.TapElement(panel->Find("Body/ControlPanel/Lock")));
    EXPECT_EQ(StoredTips(), "");
    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
    ASSERT_TRUE(g.TapElement("Pause/Window/RestartButton"));
    // Both come back: the first move on the board, then the line bomb's card.
    FirstMoveGuide* guide = FirstMoveGuide::main;
    ASSERT_TRUE(g.RunUntil([&] { return guide->Showing(); }, 10));
    const Move shown = *guide->Shown();
    g.Drag(CellOnScreen(shown.from), CellOnScreen(shown.to));
    ASSERT_TRUE(g.RunUntil([&] { return !guide->Showing(); }, 3));
    MakeALineBomb(g);
    ASSERT_TRUE(g.RunUntil([] { return Showing() == "line_bomb"; }, 3));
    // The back key closes the card and only the card: no pause page under it.
    g.Key(engine::KeyCode::Escape);
    EXPECT_EQ(Showing(), "");
    g.Frames(10);
    EXPECT_EQ(g.Page(), "Field");
    EXPECT_EQ(StoredTips(), guided + ";line_bomb");
}

TEST(TipsInTheGame, TheBoardTakesNoSwapAndShowsNoHintWhileATipIsOpen) {
    ShippedGame g(WithTipsPastTheFirstMove());
    ASSERT_TRUE(g.EnterLevel(1));
    MakeALineBomb(g);
    ASSERT_TRUE(g.RunUntil([] { return Showing() == "line_bomb"; }, 3));
    SessionAssistant* session = SessionAssistant::main;
    const int moves = session->movesCount;

    // Asked of the session directly, and longer than the hint waits.
    // (The chips may stand mid-fall under the card: any two neighbours are asked.)
    session->SwapByPlayer(Slot::GetSlot(0, 0)->chip(), Slot::GetSlot(1, 0)->chip(), false, false);
    g.Seconds(7);
    EXPECT_TRUE(session->hintChips.empty());
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the board waits under the card";

    // A drag over the card closes it, and is no swap of the chips beneath.
    g.Drag(CellOnScreen({3, 3}), CellOnScreen({3, 4}));
    EXPECT_EQ(Showing(), "");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    g.Seconds(1);
    EXPECT_EQ(session->movesCount, moves);
    EXPECT_FALSE(session->swaping);

    ASSERT_TRUE(g.RunUntil([&] { return session->CanIWait(); }, 5));
    const int before = DragAMove(g);
    ASSERT_TRUE(g.RunUntil([&] { return session->movesCount == before - 1; }, 2));
}

TEST(TipsInTheGame, ALineBombMadeForTheFirstTimeRaisesItsTipMidLevel) {
    ShippedGame g(WithTipsPastTheFirstMove());
    ASSERT_TRUE(g.EnterLevel(1));
    g.Seconds(2);
    EXPECT_EQ(Showing(), "") << "level 1 has nothing new beyond its first move";
    MakeALineBomb(g);
    ASSERT_TRUE(g.RunUntil([] { return Showing() == "line_bomb"; }, 3));
    EXPECT_TRUE(LineBombOnTheBoard());
    EXPECT_TRUE(SessionAssistant::main->isPlaying);
    ASSERT_TRUE(g.TapElement("TipCard/Room/Window"));
    EXPECT_EQ(StoredTips(), FirstMoveGuide::SeenId(1) + ";line_bomb");
}

bool HasCrates(const LevelProfile& l) {
    return std::any_of(l.slots->begin(), l.slots->end(),
                       [](const SlotSettings& s) { return !s.block_type.empty(); });
}

bool HasDrops(const LevelProfile& l) {
    return l.HasGoal("drops");
}

// A game with the cards that opens the popup of the first shipped level that
// `has` what a card is about and not `hasNot`; level 0 if there is none.
ShippedGame::Options AtTheFirstLevel(const std::function<bool(const LevelProfile&)>& has,
                                     const std::function<bool(const LevelProfile&)>& hasNot) {
    ShippedGame::Options o = WithTips();
    ShippedGame probe;  // the shipped levels, read as the game reads them
    for (const auto& [n, level] : Level::all)
        if (n > 1 && has(*level) && !hasNot(*level)) {
            o.level = n;
            break;
        }
    return o;
}

// Presses Play on the popup the game opened at the start.
void StartLevel(ShippedGame& g) {
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
}

TEST(TipsInTheGame, ALevelWithCratesExplainsThemOnceTheBoardIsInView) {
    const ShippedGame::Options o = AtTheFirstLevel(HasCrates, HasDrops);
    ASSERT_GT(o.level, 0) << "no shipped level has crates without drops";
    ShippedGame g(o);
    StartLevel(g);
    ASSERT_TRUE(g.RunUntil([&] { return !Showing().empty(); }, 10));
    EXPECT_EQ(Showing(), "crates");
    EXPECT_TRUE(GameCamera::main->playing);
}

// The drops on the board, and whether one shows over the cells: its centre
// within the span of the cells' centres. Reckoned here from the positions, not
// asked of the tip assistant, so that the card's timing is checked against a
// view of its own.
struct Drops {
    int onTheBoard = 0;
    bool inView = false;
};

Drops DropsNow() {
    std::vector<Slot*> cells = Slot::AllLive();
    Drops d;
    if (cells.empty()) return d;
    float top = cells.front()->transform().position().y, bottom = top;
    float left = cells.front()->transform().position().x, right = left;
    for (Slot* s : cells) {
        const engine::Vector3 p = s->transform().position();
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    for (Slot* s : cells)
        if (Chip* c = s->chip(); c && c->chipType == "Sugar") {
            ++d.onTheBoard;
            const engine::Vector3 p = c->transform().position();
            if (p.y <= top + 1e-4f && p.y >= bottom - 1e-4f && p.x >= left - 1e-4f &&
                p.x <= right + 1e-4f)
                d.inView = true;
        }
    return d;
}

// Every other card already read, so that only the drops card can show.
const char* kAllButDrops =
    "line_bomb;area_bomb;colour_bomb;crates;strong_crates;locked_crates;stones";

TEST(TipsInTheGame, TheDropsCardWaitsForTheFirstDropToComeIntoView) {
    ShippedGame::Options o = AtTheFirstLevel(HasDrops, HasCrates);
    ASSERT_GT(o.level, 0) << "no shipped level has drops without crates";
    o.storedTexts = {{"Profile_tips", kAllButDrops}};
    ShippedGame g(o);
    StartLevel(g);
    // The level starts with a drop, on a board still out of sight: the card
    // waits until the drop shows over the cells.
    for (int frame = 0; frame < 20 * 60 && Showing().empty(); ++frame) {
        const Drops before = DropsNow();
        g.Frame();
        if (!Showing().empty()) {
            EXPECT_TRUE(before.inView) << "the card came before any drop showed";
        }
    }
    ASSERT_EQ(Showing(), "drops");
    EXPECT_GE(DropsNow().onTheBoard, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the board waits under the card";
    EXPECT_EQ(StoredTips(), kAllButDrops);
    ASSERT_TRUE(g.TapElement("TipCard/Room/Window"));
    EXPECT_EQ(StoredTips(), std::string(kAllButDrops) + ";drops");
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The shipped assets with another tips file (or none), or other levels.
class TipsFileInTheGame : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("match3-tips-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        logId = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning && e.text.find("tips") != std::string::npos)
                warnings.push_back(e.text);
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(logId);
        fs::remove_all(dir);
    }
    // Every shipped asset but `own`, which the test writes itself.
    void ShippedAssetsBut(const std::string& own) {
        for (const auto& entry : fs::directory_iterator(std::string(MATCH3_SOURCE_DIR) + "/assets"))
            if (entry.path().filename() != own)
                fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    fs::path dir;
    int logId = 0;
    std::vector<std::string> warnings;
};

TEST_F(TipsFileInTheGame, ABadFileIsOneWarningAndTheGamePlaysWithoutTips) {
    ShippedAssetsBut("tips.json");
    const std::string good = R"("title": "New!", "dismiss": "Tap")";
    struct Case {
        std::optional<std::string> file;  // none: no file at all
        std::string named;                // the file and field the warning names
    };
    const Case cases[] = {
        {std::nullopt, "tips.json: file: "},
        {"{\"title\": ", "tips.json: file: "},
        {"{" + good + R"(, "tips": [[[["deep"]]]]})", "tips.json: tips[0][0]: "},
        {"{" + good + "}", "tips.json: tips: "},
        {"{" + good + R"(, "tips": [{"id": "surprise", "text": "a", "picture": "sugar"}]})",
         "tips.json: tips[0].id: "},
        {"{" + good + R"(, "tips": [{"id": "drops", "picture": "sugar"}]})",
         "tips.json: tips[0].text: "},
        {"{" + good + R"(, "tips": [{"id": "drops", "text": "a", "picture": "nothing"}]})",
         "tips.json: tips[0].picture: "},
        {"{" + good +
             R"(, "tips": [{"id": "surprise", "text": "a", "picture": "sugar"},)"
             R"( {"id": "drops", "picture": "sugar"}]})",
         "tips.json: file: 1 more problem is not shown; the game shows no tips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named + (c.file ? *c.file : "(no file)"));
        warnings.clear();
        fs::remove(dir / "tips.json");
        if (c.file) std::ofstream(dir / "tips.json") << *c.file;
        ShippedGame::Options o = WithTips();
        o.assetsDir = dir.string();
        ShippedGame g(o);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        EXPECT_EQ(TipAssistant::main, nullptr);
        ASSERT_TRUE(g.EnterLevel(1));
        const int before = DragAMove(g);
        EXPECT_TRUE(
            g.RunUntil([&] { return SessionAssistant::main->movesCount == before - 1; }, 2));
    }
}

// A level 1 of 5 by 5 cells with a drop placed on its second row.
void PlaceADropOnLevelOne(const fs::path& assets) {
    fs::create_directories(assets / "levels");
    std::ofstream(assets / "levels" / "001.json") << R"({
      "width": 5, "height": 5, "colorCount": 4,
      "firstStarScore": 100, "secondStarScore": 200, "thirdStarScore": 300,
      "limit": 20, "goals": ["drops"], "targetSugarDropsCount": 2,
      "legend": {"s": {"chip": "Sugar"}},
      "board": ["^^^^^", "oosoo", "ooooo", "ooooo", "ooooo"]
    })";
}

TEST_F(TipsFileInTheGame, ADropTheLevelFilePlacesShowsTheDropsCardAtTheStart) {
    ShippedAssetsBut("levels");
    PlaceADropOnLevelOne(dir);
    ShippedGame::Options o = WithTips();
    o.assetsDir = dir.string();
    o.storedTexts = {{"Profile_tips", kAllButDrops}};
    ShippedGame g(o);
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_EQ(DropsNow().onTheBoard, 1);
    const int moves = SessionAssistant::main->movesCount;
    ASSERT_TRUE(g.RunUntil([] { return Showing() == "drops"; }, 3));
    EXPECT_EQ(SessionAssistant::main->movesCount, moves) << "shown before any move";
    g.Key(engine::KeyCode::Escape);
    EXPECT_EQ(StoredTips(), std::string(kAllButDrops) + ";drops");
}

// The screen rectangle of the card's window with its header.
engine::Rect CardOnScreen(ShippedGame& g) {
    const engine::Rect w = ShippedGame::ElementRect(g.Find("TipCard/Room/Window")).value();
    const engine::Rect h = ShippedGame::ElementRect(g.Find("TipCard/Room/Window/Header")).value();
    const float left = std::min(w.x, h.x), bottom = std::min(w.y, h.y);
    return {left, bottom, std::max(w.xMax(), h.xMax()) - left,
            std::max(w.yMax(), h.yMax()) - bottom};
}

// The drop's screen rectangle: a cell wide and tall around its centre (cells
// (0, 0) and (1, 0) give the spacing).
engine::Rect DropOnScreen() {
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && c->chipType == "Sugar") {
            const engine::Vector2 at = ShippedGame::BoardToScreen(c->transform().position());
            const float half = std::abs(CellOnScreen({1, 0}).x - CellOnScreen({0, 0}).x) / 2;
            return {at.x - half, at.y - half, 2 * half, 2 * half};
        }
    ADD_FAILURE() << "no drop on the board";
    return {};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string Shape(engine::Vector2 size) {
    return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
}

TEST_F(TipsFileInTheGame, TheDropsCardLeavesItsDropInViewOnEveryScreenAndOtherCardsStayCentred) {
    ShippedAssetsBut("levels");
    PlaceADropOnLevelOne(dir);
    const engine::Vector2 shapes[] = {{720, 1280}, {1280, 720}, {360, 640}};
    for (engine::Vector2 size : shapes) {
        SCOPED_TRACE(Shape(size));
        ShippedGame::Options o = WithTips();
        o.assetsDir = dir.string();
        o.width = int(size.x);
        o.height = int(size.y);
        // No move is made: the line bomb's card shows only when the test asks for it.
        o.storedTexts = {
            {"Profile_tips", "area_bomb;colour_bomb;crates;" + FirstMoveGuide::SeenId(1)}};
        ShippedGame g(o);
        ASSERT_TRUE(g.EnterLevel(1));
        ASSERT_TRUE(g.RunUntil([] { return Showing() == "drops"; }, 3));
        g.Frame();
        EXPECT_FALSE(Overlap(CardOnScreen(g), DropOnScreen()));
        // The screen turns while the card shows; the board glides to its new place.
        for (engine::Vector2 turned : shapes)
            if (turned != size) {
                SCOPED_TRACE("turned to " + Shape(turned));
                engine::Screen::SetSize(int(turned.x), int(turned.y));
                g.Seconds(2);
                ASSERT_EQ(Showing(), "drops");
                EXPECT_FALSE(Overlap(CardOnScreen(g), DropOnScreen()));
            }
        engine::Screen::SetSize(int(size.x), int(size.y));
        g.Seconds(2);
        g.Key(engine::KeyCode::Escape);

        // The next card is back in the middle, where it would have hidden the drop.
        TipAssistant::main->Due("line_bomb");
        ASSERT_TRUE(g.RunUntil([] { return Showing() == "line_bomb"; }, 1));
        g.Frame();
        EXPECT_TRUE(Overlap(CardOnScreen(g), DropOnScreen())) << "the drop is under a centred card";
    }
}

}  // namespace

namespace {

bool HasCratesOf(const LevelProfile& l, int level) {
    return std::any_of(l.slots->begin(), l.slots->end(), [level](const SlotSettings& s) {
        return !s.block_type.empty() && std::min(s.block_level, 2) == level;
    });
}

bool HasStones(const LevelProfile& l) {
    return std::any_of(l.slots->begin(), l.slots->end(),
                       [](const SlotSettings& s) { return s.chip == "Stone"; });
}

TEST(TipsInTheGame, EachNewObstacleHasItsCardOnTheFirstLevelThatShowsIt) {
    const struct {
        const char* id;
        std::function<bool(const LevelProfile&)> has;
        const char* picture;
    } cases[] = {
        {"strong_crates", [](const LevelProfile& l) { return HasCratesOf(l, 1); }, "block_1"},
        {"locked_crates", [](const LevelProfile& l) { return HasCratesOf(l, 2); }, "block_2"},
        {"stones", HasStones, "stone"},
        {"jelly", [](const LevelProfile& l) { return l.HasGoal("jelly"); }, "jelly_2"},
        {"collect", [](const LevelProfile& l) { return l.HasGoal("collect"); }, "chip_red"},
        {"moss",
         [](const LevelProfile& l) {
             return std::any_of(l.slots->begin(), l.slots->end(),
                                [](const SlotSettings& s) { return s.HasMoss(); });
         },
         "moss"},
        {"islands", [](const LevelProfile& l) { return l.Pieces() > 1; }, "tip_islands"},
        {"crate_jelly",
         [](const LevelProfile& l) {
             return std::any_of(l.slots->begin(), l.slots->end(), [](const SlotSettings& s) {
                 return s.jelly > 0 && s.block_type == "Block";
             });
         },
         "tip_crate_jelly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ShippedGame::Options o = AtTheFirstLevel(c.has, [](const LevelProfile&) { return false; });
        ASSERT_GT(o.level, 0) << "no shipped level has them";
        // Every other card read: this one alone is new.
        std::string seen;
        for (const std::string& id : TipIds())
            if (id != c.id) seen += (seen.empty() ? "" : ";") + id;
        for (int level = 1; level <= FirstMoveGuide::lastGuidedLevel; ++level)
            seen += ";" + FirstMoveGuide::SeenId(level);
        o.storedTexts = {{"Profile_tips", seen}};
        ShippedGame g(o);
        StartLevel(g);
        ASSERT_TRUE(g.RunUntil([&] { return Showing() == c.id; }, 10)) << "level " << o.level;
        const Tip* tip = TipAssistant::main->list.Find(c.id);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->picture, c.picture);
        EXPECT_FALSE(tip->text.empty());
        ASSERT_TRUE(g.TapElement("TipCard/Room/Window"));
        EXPECT_NE(StoredTips().find(c.id), std::string::npos);
    }
}

}  // namespace
