/*
 * Writes a played game as JSON text, reads such text back with its fields checked, and plays a
 * recording again to see whether it still comes out the same. Recording runs from CheckRecording
 * through one game to MakeReplay and ReplayToText. Playback runs from ParseReplay through two hash
 * checks to a game scripted with the recorded moves. FirstDifference judges that game twice over:
 * while it runs, without an outcome, and once it has ended, with one. Both ways turn the log's
 * echo off before the game and leave it off.
 */
#include "sim/Replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "board/LevelFile.h"
#include "content/JsonFields.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "session/RuleFile.h"
#include "sim/GameRun.h"
#include "sim/Report.h"

namespace sim {

namespace {

// ReplayToText writes this text and the version, and ParseReplay refuses a file in which either
// differs. Raising the version therefore makes replays written before unreadable.
constexpr const char* kFormat = "match3 replay";
constexpr int kVersion = 1;
// Frames a level may take to end after its last move (the bonus bombs included:
// a win with many moves left sets them off one by one, and colour bombs made on
// the way clear whole colours, so that can take more than a minute).
constexpr std::int64_t kEndWithin = 150 * 60;

// Compares with StraightSideName, which ReplayToText also writes with, so the spelling cannot
// drift apart between writing and reading. The match is exact, capitals included.
std::optional<Side> ParseSide(const std::string& s) {
    for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left})
        if (s == StraightSideName(side)) return side;
    return std::nullopt;
}

// Opened as binary so that no line ending is translated and HashFile sees the bytes as they are on
// disk. `ok` tells whether the file opened, which sets an empty file apart from one that cannot be
// read.
std::string ReadAll(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The level file of level `level` (counted from 1), if it exists and loads.
std::string LevelPath(const std::string& assetsDir, int level, std::string& error) {
    // The rule tables come first because the level reader is given the chip names found in them.
    std::vector<LoadProblem> problems;
    RuleTables rules;
    LoadRuleTables(assetsDir + "/rules.json", rules, problems);
    LevelFileRules levelRules;
    for (const ChipInfo& info : rules.chipInfos) levelRules.chipKinds.insert(info.name);
    const LevelSet set = ReadLevelDirectory(assetsDir + "/levels", levelRules);
    const int index = set.IndexOf(level);
    if (index < 0) {
        error = NoSuchLevel(level, set.Numbers());
        return "";
    }
    return set.files[static_cast<std::size_t>(index)];
}

// Keeps what follows the first ": " of the line, so FirstDifference can set two outcomes into one
// sentence. It counts on Line() holding such a separator.
std::string OutcomeText(const app::LevelOutcome& o) {
    const std::string line = o.Line();
    return line.substr(line.find(": ") + 2);
}

// The moves left before the move after `m`, had `m` been accepted: a plain
// move uses one, a booster none, and the extra moves give five.
int MovesAfter(const BotMove& m) {
    // With 12 moves left, a plain move leaves 11, a hammer 12 and the extra moves 17.
    if (m.booster.empty()) return m.movesBefore - 1;
    return m.movesBefore + (m.booster == BoosterId(Booster::ExtraMoves) ? kExtraMoves : 0);
}

}  // namespace

std::string HashFile(const std::string& path) {
    bool ok = false;
    const std::string bytes = ReadAll(path, ok);
    if (!ok) return "";
    // The 64-bit starting value of FNV-1a. The product below wraps around modulo 2^64, as the hash
    // requires, and unsigned arithmetic makes that well defined.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Read as unsigned char: a signed byte of 0x80 or more would be sign-extended and change the
    // upper bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminating zero. The padding keeps leading zeros, so each hash has
    // the same length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The outer object is put together by hand to keep this order of fields and one move per line,
// which a dump of the whole would not give. Texts still go through json, which quotes and escapes
// them.
std::string ReplayToText(const ReplayFile& r) {
    using nlohmann::json;
    std::ostringstream s;
    s << "{\n";
    s << "  \"format\": " << json(kFormat).dump() << ",\n";
    s << "  \"version\": " << kVersion << ",\n";
    s << "  \"level\": " << r.level << ",\n";
    s << "  \"levelFile\": " << json(r.levelFile).dump() << ",\n";
    s << "  \"levelHash\": " << json(r.levelHash).dump() << ",\n";
    s << "  \"rulesHash\": " << json(r.rulesHash).dump() << ",\n";
    s << "  \"seed\": " << r.seed << ",\n";
    s << "  \"policy\": " << json(BotPolicyName(r.bot.policy)).dump() << ",\n";
    // Dumped through json, which writes enough digits to read the same number back, where the
    // stream would round to six.
    s << "  \"temperature\": " << json(r.bot.temperature).dump() << ",\n";
    if (r.bot.boosters) s << "  \"boosters\": true,\n";
    json outcome = {{"won", r.outcome.won},
                    {"score", r.outcome.score},
                    {"stars", r.outcome.stars},
                    {"movesLeft", r.outcome.movesLeft}};
    // Left out when all three counts are zero. ParseReplay accepts an outcome without the field.
    if (r.outcome.boostersUsed != std::array<int, 3>{})
        outcome["boostersUsed"] = r.outcome.boostersUsed;
    s << "  \"outcome\": " << outcome.dump() << ",\n";
    s << "  \"moves\": [";
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
        const BotMove& m = r.moves[i];
        json move = {{"frame", m.frame},
                     {"cell", {m.cell.x, m.cell.y}},
                     {"direction", StraightSideName(m.direction)},
                     {"score", m.score},
                     {"movesLeft", m.movesBefore}};
        if (!m.booster.empty()) move["booster"] = m.booster;
        // The comma goes before each move but the first, so none is left behind the last one.
        s << (i ? ",\n" : "\n") << "    " << move.dump();
    }
    s << (r.moves.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return s.str();
}

// Every check adds to the one `problems` list, and a failure quotes its first entry. A wrong
// format or version ends the parsing at once, since the other fields would mean nothing then. The
// remaining fields are read on regardless, and the list is looked at once more before the result
// is returned.
std::optional<ReplayFile> ParseReplay(const std::string& text, const std::string& path,
                                      std::string& error) {
    std::vector<LoadProblem> problems;
    nlohmann::json j;
    auto fail = [&]() -> std::optional<ReplayFile> {
        const LoadProblem* p = problems.empty() ? nullptr : &problems.front();
        error = path + " is not a replay: " +
                (p ? p->field + ": " + p->reason : std::string("unreadable"));
        return std::nullopt;
    };
    if (!JsonFields::ParseText(text, path, j, problems)) return fail();
    if (!j.is_object()) {
        problems.push_back({path, "file", "expected an object"});
        return fail();
    }
    JsonFields f(j, path, "", problems);
    std::string format;
    int version = 0;
    if (!f.String("format", format, true) || format != kFormat) {
        // Adds a problem only if String left none, which is the case where a text was read but is
        // not the expected one.
        if (problems.empty()) f.Problem("format", "expected \"" + std::string(kFormat) + "\"");
        return fail();
    }
    if (!f.Int("version", version, true) || version != kVersion) {
        if (problems.empty()) f.Problem("version", "expected " + std::to_string(kVersion));
        return fail();
    }
    ReplayFile r;
    int seed = 0;
    std::string policy;
    f.Int("level", r.level, true, 1);
    f.String("levelFile", r.levelFile, true, false);
    f.String("levelHash", r.levelHash, true, false);
    f.String("rulesHash", r.rulesHash, true, false);
    // A seed may need all 64 bits, more than an int holds, so an unsigned number is taken
    // directly. What is left, such as a negative number, a text or no field, goes to Int for its
    // problem report, and the local `seed` is not used further.
    if (f.Has("seed") && f["seed"].is_number_unsigned())
        r.seed = f["seed"].get<std::uint64_t>();
    else
        f.Int("seed", seed, true, 0);
    if (f.String("policy", policy, true)) {
        if (auto p = ParseBotPolicy(policy))
            r.bot.policy = *p;
        else
            f.Problem("policy", "unknown policy " + engine::json::Preview(nlohmann::json(policy)));
    }
    f.Float("temperature", r.bot.temperature, true, 0, 1e6);
    f.Bool("boosters", r.bot.boosters, false);
    if (!f.Has("outcome") || !f["outcome"].is_object()) {
        f.Problem("outcome", "expected an object");
    } else {
        JsonFields o(f["outcome"], path, "outcome", problems);
        o.Bool("won", r.outcome.won, true);
        o.Int("score", r.outcome.score, true, 0);
        o.Int("stars", r.outcome.stars, true, 0, 3);
        o.Int("movesLeft", r.outcome.movesLeft, true, 0);
        if (o.Has("boostersUsed")) {
            const auto& used = o["boostersUsed"];
            // The counts stand in the order hammer, swap, moves, the order in which
            // FirstDifference compares them and the report sums them.
            if (!used.is_array() || used.size() != 3)
                o.Problem(o.Name("boostersUsed"), "expected [hammer, swap, moves]");
            else
                for (std::size_t k = 0; k < 3; ++k) {
                    if (!used[k].is_number_integer() || used[k].get<int>() < 0) {
                        o.Problem(o.Name("boostersUsed"), "expected counts of 0 or more");
                        break;
                    }
                    r.outcome.boostersUsed[k] = used[k].get<int>();
                }
        }
    }
    if (!f.Has("moves") || !f["moves"].is_array()) {
        f.Problem("moves", "expected a list");
    } else {
        const auto& list = f["moves"];
        // Stops at the first bad move, as the message names just one problem and a long list could
        // bring many.
        for (std::size_t i = 0; i < list.size() && problems.empty(); ++i) {
            const std::string where = "moves[" + std::to_string(i) + "]";
            if (!list[i].is_object()) {
                problems.push_back({path, where, "expected an object"});
                break;
            }
            JsonFields m(list[i], path, where, problems);
            BotMove move;
            int frame = 0;
            std::string direction;
            m.Int("frame", frame, true, 0);
            move.frame = frame;
            // The size and both types are tested before the values are taken, because get<int>()
            // throws on a value that is not a number.
            if (!m.Has("cell") || !m["cell"].is_array() || m["cell"].size() != 2 ||
                !m["cell"][0].is_number_integer() || !m["cell"][1].is_number_integer())
                m.Problem(m.Name("cell"), "expected [x, y]");
            else
                move.cell = {m["cell"][0].get<int>(), m["cell"][1].get<int>()};
            if (m.String("direction", direction, true)) {
                if (auto side = ParseSide(direction))
                    move.direction = *side;
                else
                    m.Problem(m.Name("direction"), "expected Top, Bottom, Right or Left");
            }
            m.Int("score", move.score, true, 0);
            m.Int("movesLeft", move.movesBefore, true, 0);
            // A move without this field keeps an empty booster, which marks a plain move
            // everywhere in this code. A name that is given must be a known one, or MovesAfter
            // would count it as a booster that costs nothing.
            if (m.String("booster", move.booster, false) && !BoosterFromId(move.booster))
                m.Problem(m.Name("booster"), "expected hammer, swap or moves");
            r.moves.push_back(move);
        }
    }
    if (!problems.empty()) return fail();
    // The file gives the level once, at the top, so the outcome gets its copy here.
    r.outcome.level = r.level;
    return r;
}

// `index` counts from 0 and the message from 1. The extra moves are not aimed at the board, so
// their text leaves out the cell and the direction.
std::string DescribeMove(std::size_t index, const BotMove& m) {
    const std::string used = m.booster.empty() ? "" : m.booster + ", ";
    if (m.booster == BoosterId(Booster::ExtraMoves))
        return "move " + std::to_string(index + 1) + " (frame " + std::to_string(m.frame) + ", " +
               m.booster + ")";
    return "move " + std::to_string(index + 1) + " (frame " + std::to_string(m.frame) + ", " +
           used + "cell " + m.cell.ToString() + ", " + StraightSideName(m.direction) + ")";
}

// Compares from the first move on at each call and keeps nothing between calls, so it can be asked
// again and again during a game. Within a move the likely causes are tested before the score, so
// that the message names a refused or early move and not just the wrong score that follows from
// it.
std::string FirstDifference(const ReplayFile& recorded, const std::vector<BotMove>& made,
                            const app::LevelOutcome* outcome) {
    const auto& want = recorded.moves;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (i >= want.size())
            return "a move more than recorded was made at frame " + std::to_string(made[i].frame);
        const BotMove& m = made[i];
        const std::string name = DescribeMove(i, want[i]);
        if (m.frame != want[i].frame) return name + " was made at frame " + std::to_string(m.frame);
        if (m.booster != want[i].booster)
            return name + " was made as " + (m.booster.empty() ? "a plain move" : m.booster);
        // A move does not say itself whether it was accepted; the count seen by the next one does.
        // After a plain move made with 12 left the next must find 11, and finding 12 puts the
        // blame on the move before.
        if (i > 0 && m.movesBefore != MovesAfter(made[i - 1]))
            return DescribeMove(i - 1, want[i - 1]) + " was not accepted";
        if (!m.boardWasQuiet)
            return name + " came while the board was not quiet or held a match waiting";
        if (m.score != want[i].score || m.movesBefore != want[i].movesBefore)
            return "before " + name + " the score was " + std::to_string(m.score) + " with " +
                   std::to_string(m.movesBefore) + " moves left, recorded " +
                   std::to_string(want[i].score) + " with " + std::to_string(want[i].movesBefore);
    }
    // While the game still runs, having made fewer moves than recorded is no difference yet.
    if (!outcome) return "";
    // No move follows the last one, so the outcome's count takes the place of the next move's.
    // `want` has an entry for it, as the loop has already returned if more moves were made than
    // recorded.
    if (!made.empty() && made.back().booster.empty() &&
        outcome->movesLeft != MovesAfter(made.back()))
        return DescribeMove(made.size() - 1, want[made.size() - 1]) + " was not accepted";
    if (made.size() < want.size())
        return "the level ended after " + std::to_string(made.size()) + " of " +
               std::to_string(want.size()) + " moves";
    const app::LevelOutcome& o = recorded.outcome;
    if (outcome->won != o.won || outcome->score != o.score || outcome->stars != o.stars ||
        outcome->movesLeft != o.movesLeft || outcome->boostersUsed != o.boostersUsed)
        return "the outcome is " + OutcomeText(*outcome) + ", recorded " + OutcomeText(o);
    return "";
}

// Hashes the files as they are on disk when it is called, so they must not change between the game
// and this call. The error of LevelPath is not passed on: RecordGame has already had the level
// checked by CheckRecording.
ReplayFile MakeReplay(const std::string& assetsDir, int level, std::uint64_t seed,
                      const BotSettings& bot, const std::vector<BotMove>& moves,
                      const app::LevelOutcome& outcome) {
    ReplayFile r;
    r.level = level;
    std::string error;
    const std::string path = LevelPath(assetsDir, level, error);
    // The bare file name keeps the replay independent of where the assets directory lies.
    r.levelFile = std::filesystem::path(path).filename().string();
    r.levelHash = HashFile(path);
    r.rulesHash = HashFile(assetsDir + "/rules.json");
    r.seed = seed;
    r.bot = bot;
    r.moves = moves;
    r.outcome = outcome;
    return r;
}

// Run before the game, so that a bad level or path is reported without first playing a whole game
// for nothing.
std::string CheckRecording(const std::string& assetsDir, int level, const std::string& path) {
    std::string error;
    if (level < 1) return "--record needs --level N";
    // Called for its error alone; MakeReplay looks the path up again.
    LevelPath(assetsDir, level, error);
    if (!error.empty()) return error;
    std::filesystem::path p(path);
    std::error_code ec;
    // A bare file name has no parent path, so the current directory is the one tested.
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    if (!std::filesystem::is_directory(dir, ec) || std::filesystem::is_directory(p, ec))
        return "cannot write the replay " + path;
    return "";
}

// The exit codes are 2 when the arguments are refused, 3 when the game did not end within its
// frames, 1 when the file could not be written and 0 otherwise. An unfinished game has no outcome
// to record, so nothing is written for it.
int RecordGame(const std::string& assetsDir, int level, std::uint64_t seed, const BotSettings& bot,
               const std::string& path, std::ostream& out, std::ostream& err) {
    if (std::string problem = CheckRecording(assetsDir, level, path); !problem.empty()) {
        err << "match3: --record: " << problem << "\n";
        return 2;
    }
    engine::Log::SetEcho(false);
    GameSetup setup;
    setup.assetsDir = assetsDir;
    setup.level = level;
    setup.bot = bot;
    PreparedGame game(setup);
    GameResult g = game.Play(seed);
    if (!g.finished) {
        err << "match3: --record: level " << level << " with seed " << seed
            << " did not end within " << setup.frameCap << " frames; nothing written\n";
        return 3;
    }
    ReplayFile r = MakeReplay(assetsDir, level, seed, bot, g.moves, g.outcome);
    if (!WriteFile(path, ReplayToText(r), err)) return 1;
    out << g.outcome.Line() << std::endl;
    return 0;
}

int ReplayGame(const std::string& assetsDir, const std::string& path, std::ostream& out,
               std::ostream& err) {
    bool readable = false;
    const std::string text = ReadAll(path, readable);
    if (!readable) {
        err << "match3: --replay: cannot read " << path << "\n";
        return 2;
    }
    std::string error;
    std::optional<ReplayFile> recorded = ParseReplay(text, path, error);
    if (!recorded) {
        err << "match3: --replay: " << error << "\n";
        return 2;
    }
    const std::string levelPath = LevelPath(assetsDir, recorded->level, error);
    if (levelPath.empty()) {
        err << "match3: --replay: " << path << ": " << error << "\n";
        return 2;
    }
    // Added where the file reads well but no longer fits the game: such a mismatch may come from a
    // wanted change of a level or a rule.
    const std::string rerecord = "; if that was meant, re-record with scripts/record-replays";
    // Both hashes are compared before playing. A changed level or rule would otherwise show up as
    // an odd difference at some later move, with no hint of its cause.
    if (HashFile(levelPath) != recorded->levelHash) {
        err << "match3: --replay: " << path << " was recorded on another level file than "
            << levelPath << rerecord << "\n";
        return 2;
    }
    if (HashFile(assetsDir + "/rules.json") != recorded->rulesHash) {
        err << "match3: --replay: " << path << " was recorded with other rule tables than "
            << assetsDir << "/rules.json" << rerecord << "\n";
        return 2;
    }
    engine::Log::SetEcho(false);
    GameSetup setup;
    setup.assetsDir = assetsDir;
    setup.level = recorded->level;
    setup.bot = recorded->bot;
    // The game is given a pointer to the recorded moves, not a copy, so `recorded` has to outlive
    // `game` and stay unchanged while it plays.
    setup.script = &recorded->moves;
    PreparedGame game(setup);
    std::string difference;
    GameResult g = game.Play(recorded->seed, [&] {
        const std::vector<BotMove>& made = game.autoplayer().moves;
        // No outcome is passed, since the level has not ended here. Without a difference the game
        // goes on, up to 9000 frames past the last recorded move: a last move at frame 812 gives
        // it until frame 9812.
        difference = FirstDifference(*recorded, made, nullptr);
        // Every recorded move made and still no outcome: no need to wait for the frame cap.
        if (difference.empty() && made.size() == recorded->moves.size() && !made.empty() &&
            engine::Time::frameCount() - made.back().frame > kEndWithin)
            difference = "the level did not end within " + std::to_string(kEndWithin / 60) +
                         " s after the last recorded move";
        return !difference.empty();
    });
    // A difference found during the game is kept. The tests below would replace it with the less
    // telling message that the level did not end.
    if (difference.empty()) {
        if (!g.finished)
            difference =
                "the level did not end within " + std::to_string(setup.frameCap) + " frames";
        else
            difference = FirstDifference(*recorded, g.moves, &g.outcome);
    }
    if (!difference.empty()) {
        err << "match3: --replay: " << path << ": " << difference << rerecord << "\n";
        return 1;
    }
    out << "replay " << path << ": passed, " << g.outcome.Line() << std::endl;
    return 0;
}

}  // namespace sim
