#pragma once
// Recorded games. A replay file holds what a game needs to be played again
// (the seed, the level number, the policy it was played with), hashes of the
// level file and of the rule tables it was played on, every move (its frame,
// cell and direction, and the score and moves left just before it) and the
// outcome. Playing it back makes the recorded moves at their frames and stops
// at the first difference: a move that was not accepted, came while the board
// was not quiet or found another board, or another outcome.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "bot/BotMove.h"
#include "bot/BotPolicy.h"

namespace sim {

struct ReplayFile {
    int level = 0;
    std::string levelFile;  // file name within assets/levels
    std::string levelHash;
    std::string rulesHash;
    std::uint64_t seed = 0;
    BotSettings bot;
    std::vector<BotMove> moves;
    app::LevelOutcome outcome;
};

// FNV-1a of the file's bytes, as 16 hexadecimal digits; empty when unreadable.
std::string HashFile(const std::string& path);

std::string ReplayToText(const ReplayFile& replay);
// None, with `error` naming the problem, when the text is not a replay.
std::optional<ReplayFile> ParseReplay(const std::string& text, const std::string& path,
                                      std::string& error);

// A move as the messages name it: "move 3 (frame 812, cell (2, 4), Right)".
std::string DescribeMove(std::size_t index, const BotMove& move);

// The first difference between a game being replayed and its recording, or
// empty. `outcome` is given once the game has ended.
std::string FirstDifference(const ReplayFile& recorded, const std::vector<BotMove>& made,
                            const app::LevelOutcome* outcome);

// The replay of a game just played on `assetsDir`'s level `level`.
ReplayFile MakeReplay(const std::string& assetsDir, int level, std::uint64_t seed,
                      const BotSettings& bot, const std::vector<BotMove>& moves,
                      const app::LevelOutcome& outcome);

// Checks that level `level` exists and `path` can be written; an error message otherwise.
std::string CheckRecording(const std::string& assetsDir, int level, const std::string& path);

// `--record FILE --level N`: plays one game without drawing and writes its
// replay. Returns the exit code (2 for bad arguments, with nothing written).
int RecordGame(const std::string& assetsDir, int level, std::uint64_t seed, const BotSettings& bot,
               const std::string& path, std::ostream& out, std::ostream& err);

// `--replay FILE`: 0 when the game plays out as recorded, 1 with the first
// difference, 2 when the file is not a replay of the levels and rules here.
int ReplayGame(const std::string& assetsDir, const std::string& path, std::ostream& out,
               std::ostream& err);

}  // namespace sim
