// Games played one after another in one process, each on a scene of its own
// (as the browser's workers play them), are the games the simulator's forked
// copies play: whatever the game before left behind, the next one forgets.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "platform/GameProcess.h"
#include "sim/GameRun.h"

namespace {

class GamesAfresh : public test::GameTest {};

TEST_F(GamesAfresh, PlayTheSimulatorsGamesInAnyOrder) {
    engine::Log::SetEcho(false);
    // A score level, crates, drops, jelly and colour orders.
    const std::string levels[] = {"1", "8", "17", "16", "61"};
    for (const std::string& level : levels) {
        const auto file = dir / ("run-" + level + ".json");
        test::GameProcess run = test::RunGame(
            "--simulate " + level + " --games 3 --seed 11 --jobs 2 --json " + file.string(), dir);
        ASSERT_EQ(run.code, 0) << run.err;
        const nlohmann::json games = nlohmann::json::parse(test::ReadFile(file))["games"];
        ASSERT_EQ(games.size(), 3u);
        sim::GameSetup setup;
        setup.assetsDir = std::string(MATCH3_SOURCE_DIR) + "/assets";
        setup.level = std::stoi(level);
        // Backwards, so that no game follows the one it follows in the run.
        for (int i = 2; i >= 0; --i) {
            const sim::GameRecord g = sim::PlayAfresh(setup, 11, i);
            const nlohmann::json& want = games[static_cast<std::size_t>(i)];
            SCOPED_TRACE("level " + level + " game " + std::to_string(i));
            EXPECT_EQ(g.seed, want["seed"].get<std::uint64_t>());
            EXPECT_EQ(g.status, sim::GameStatus::Finished);
            EXPECT_EQ(g.won != 0, want["won"].get<bool>());
            EXPECT_EQ(g.score, want["score"].get<int>());
            EXPECT_EQ(g.stars, want["stars"].get<int>());
            EXPECT_EQ(g.movesLeft, want["movesLeft"].get<int>());
            EXPECT_EQ(g.frames, want["frames"].get<std::int64_t>());
            EXPECT_EQ(g.cratesLeft, want["cratesLeft"].get<int>());
            EXPECT_EQ(g.dropsLeft, want["dropsLeft"].get<int>());
            EXPECT_EQ(g.pointsShort, want["pointsShort"].get<int>());
            EXPECT_EQ(g.scoreBeforeLastMove, want["scoreBeforeLastMove"].get<int>());
        }
    }
}

}  // namespace
