// A small moss level in the shipped game: its card the first time, its counter
// on the start page and the field, the moss growing after a quiet move where
// the player sees it creep over, and the level won once the last moss breaks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "bot/CellsEmptied.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "scene/BestMoves.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "tips/FirstMoveGuide.h"
#include "tips/TipAssistant.h"
#include "tips/TipFile.h"
#include "ui/GoalCounter.h"

namespace fs = std::filesystem;

namespace {

// The shipped assets with tests/scene/levels/moss.json as their only level.
fs::path AssetsWithTheMossLevel() {
    const fs::path shipped = fs::path(MATCH3_SOURCE_DIR) / "assets";
    const fs::path dir =
        fs::temp_directory_path() / ("match3-moss-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "levels")
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
    fs::copy_file(fs::path(MATCH3_SOURCE_DIR) / "tests/scene/levels/moss.json",
                  dir / "levels/001.json");
    return dir;
}

std::string MossShown(const ShippedGame& g, bool live) {
    for (GoalCounter* c : g.scene->FindObjectsOfType<GoalCounter>())
        if (c->goal == "clear" && c->live == live && c->gameObject()->activeInHierarchy())
            if (engine::Text* t = c->label.get()) return t->text;
    return "";
}

bool BesideMoss(const Slot* cell) {
    for (Side side : Utils::straightSides)
        if (const Slot* n = (*cell)[side]; n && n->HasMoss()) return true;
    return false;
}

// How many cells of moss a move's match would break.
int MossBroken(const Move& move) {
    int n = 0;
    for (const Slot* cell : CellsEmptied(move)) n += BesideMoss(cell) || cell->HasMoss();
    return n;
}

class MossInTheGame : public ::testing::Test {
  protected:
    void SetUp() override { assets_ = AssetsWithTheMossLevel(); }
    void TearDown() override { fs::remove_all(assets_); }
    ShippedGame::Options Options(bool tips) const {
        ShippedGame::Options o;
        o.assetsDir = assets_.string();
        // Opens the level's popup at start, unless the test enters it from the map.
        o.level = tips ? 0 : 1;
        o.tips = tips;
        if (tips) {
            // Every other card read, and level 1's first move: this card alone is new.
            std::string seen = FirstMoveGuide::SeenId(1);
            for (const std::string& id : TipIds())
                if (id != "moss") seen += ";" + id;
            o.storedTexts = {{"Profile_tips", seen}};
        }
        return o;
    }
    fs::path assets_;
};

TEST_F(MossInTheGame, ItsCardComesTheFirstTime) {
    ShippedGame g(Options(true));
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.RunUntil(
        [] { return TipAssistant::main && TipAssistant::main->Showing() == "moss"; }, 5));
    const Tip* tip = TipAssistant::main->list.Find("moss");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->picture, "moss");
}

TEST_F(MossInTheGame, AQuietMoveLetsItCreepOverAndBreakingItAllWins) {
    ShippedGame g(Options(false));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
    EXPECT_EQ(MossShown(g, false), "6");
    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
    ASSERT_TRUE(
        g.RunUntil([&] { return g.Settled("Field") && SessionAssistant::main->isPlaying; }, 10));
    ASSERT_EQ(Slot::MossLeft(), 6);
    EXPECT_EQ(MossShown(g, true), "6");

    // A move far from the moss: it grows by one, and the new patch is seen
    // creeping in from its neighbour before it sits on its cell.
    ASSERT_TRUE(g.RunUntil([] { return BoardIsReadyForMove(*SessionAssistant::main); }, 10));
    std::vector<Move> moves = SessionAssistant::main->FindMoves();
    auto quiet =
        std::find_if(moves.begin(), moves.end(), [](const Move& m) { return MossBroken(m) == 0; });
    ASSERT_NE(quiet, moves.end());
    g.Drag(scene_test::CellOnScreen(quiet->from), scene_test::CellOnScreen(quiet->to));
    ASSERT_TRUE(g.RunUntil([] { return Slot::MossLeft() == 7; }, 10));
    const IBlock* grown = nullptr;
    for (Slot* s : Slot::AllLive())
        if (s->HasMoss() && s->block->transform().localScale.x < 1) grown = s->block.get();
    ASSERT_NE(grown, nullptr) << "the new moss shows at once at its full size";
    EXPECT_EQ(grown->slot->chip(), nullptr);
    g.Seconds(1);
    EXPECT_EQ(grown->transform().localScale.x, 1);
    EXPECT_EQ(MossShown(g, true), "7");

    // Then the moves that break most moss, dragged as a player drags them.
    int last = 7;
    ASSERT_TRUE(scene_test::PlayBestMoves(
        g,
        [](std::vector<Move>& moves) {
            for (Move& m : moves) m.potencial += 20 * MossBroken(m);
        },
        [&] {
            const int now = Slot::MossLeft();
            EXPECT_LE(now, last + 1) << "one cell a move at most";
            last = now;
        }));
    EXPECT_TRUE(scene_test::Won(g)) << Slot::MossLeft() << " moss left";
    EXPECT_EQ(SessionAssistant::main->result.mossLeft, 0);
    EXPECT_LT(SessionAssistant::main->movesCount, LevelProfile::main->limit) << "won by moves";
}

}  // namespace
