/*
 * Turns a run into JSON text and back, and produces a run's outputs. ToJson writes the settings
 * and level figures first and then the games, one to a line. ParseRunFile checks what it reads
 * through Fields, which keeps the first problem in one shared error text, and then works the level
 * figures out again from the games. CheckRunOutputs tests the output paths and loads the run to
 * compare with, which WriteRun later takes when it prints the table and writes the files. Keys
 * written by LevelJson and GameJson have to match those in ReadLevel and ReadGame.
 */
#include "sim/RunFile.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/JsonReader.h"

namespace sim {

namespace {

using nlohmann::json;

// Indexed by the value of GameStatus when writing, and turned back into it by position when
// reading. The order must follow the enum, and a new status also needs the loop bound in ReadGame
// raised.
const char* kStatus[] = {"finished", "stuck", "crashed", "broken"};

// A studio's run holds a million games; a level's figures nest five deep.
engine::json::Limits RunLimits() {
    engine::json::Limits limits;
    limits.maxDepth = 6;
    // 4 GiB. The braces make the 4 a size_t before the shift; as a plain int the result would
    // overflow.
    limits.maxBytes = std::size_t{4} << 30;
    limits.maxItems = 50'000'000;
    return limits;
}

}  // namespace

// ReadLevel takes back just the level's description, from "level" to "fileHash". The figures after
// it are there for other tools, since ParseRunFile computes them afresh.
json LevelJson(const LevelFigures& f) {
    json l;
    l["level"] = f.targets.level;
    l["thresholds"] = f.targets.thresholds;
    l["limit"] = f.targets.limit;
    l["goals"] = f.targets.goals;
    l["board"] = f.targets.board;
    l["fileHash"] = f.targets.fileHash;
    l["games"] = f.games;
    l["wins"] = f.wins;
    l["winRate"] = f.winRate;
    l["winRateInterval90"] = {f.winRateLow, f.winRateHigh};
    l["winRateOneMoveFewer"] = f.winRateOneMoveFewer;
    l["starShare"] = f.starShare;
    l["score"] = {{"p10", f.scoreP10}, {"median", f.scoreMedian}, {"p90", f.scoreP90}};
    l["movesLeftAtWin"] = {{"median", f.movesLeftMedian}, {"best5PercentMean", f.movesLeftBest5}};
    // The goals lost on become keys beside "games" in the same object, so no goal may have that
    // name.
    json lost = {{"games", f.lostGames}};
    for (const LevelFigures::Shortfall& s : f.lost)
        lost[s.goal] = {{"games", s.games}, {"medianShort", s.median}};
    l["lost"] = lost;
    l["stuck"] = f.stuck;
    l["crashed"] = f.crashed;
    l["broken"] = f.broken;
    if (f.gamesWithBoosters > 0)
        l["boosters"] = {{"games", f.gamesWithBoosters},
                         {"hammer", f.boostersUsed[0]},
                         {"swap", f.boostersUsed[1]},
                         {"moves", f.boostersUsed[2]}};
    l["framesPerGame"] = f.framesPerGame;
    l["gamesPerSecondPerCore"] = f.gamesPerSecond;
    return l;
}

// Counterpart of ReadGame. The fields in the list below are written every time; those added after
// it appear just when they are not zero, and ReadGame leaves the default where they are absent.
json GameJson(const GameRecord& g) {
    json game = {{"level", g.level},
                 {"index", g.index},
                 {"seed", g.seed},
                 {"status", kStatus[static_cast<int>(g.status)]},
                 {"won", g.won != 0},
                 {"score", g.score},
                 {"stars", g.stars},
                 {"movesLeft", g.movesLeft},
                 {"cratesLeft", g.cratesLeft},
                 {"dropsLeft", g.dropsLeft},
                 {"pointsShort", g.pointsShort},
                 {"scoreBeforeLastMove", g.scoreBeforeLastMove},
                 {"scoreTwoMovesBefore", g.scoreTwoMovesBefore},
                 {"frames", g.frames},
                 {"cpuSeconds", g.cpuSeconds}};
    // Only where jelly, orders or moss were left, or boosters used, so that a
    // run of levels without them reads as before.
    if (g.jellyLeft > 0) game["jellyLeft"] = g.jellyLeft;
    if (g.ordersLeft > 0) game["ordersLeft"] = g.ordersLeft;
    if (g.mossLeft > 0) game["mossLeft"] = g.mossLeft;
    // Compares with an array of zeros, so a single booster of one kind is enough to write all
    // three counts.
    if (g.boostersUsed != std::array<std::int32_t, 3>{}) game["boostersUsed"] = g.boostersUsed;
    return game;
}

namespace {

// Reads the fields of one object, remembering the first that is missing or
// of the wrong kind.
class Fields {
  public:
    // Keeps references to the object and the error text, so both must outlive it. Several readers
    // can share one error text, and one that is already set silences all that follow.
    Fields(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {
        if (!object_.is_object()) Fail("", "must be an object");
    }
    // Once an error is recorded, each further read gives null and the typed readers below return
    // zero or empty. Callers can therefore read a whole object in a row and test the error once at
    // the end. The pointer refers into the document and lasts as long as that is left unchanged.
    const json* Get(const char* name) {
        if (!error_.empty() || !object_.is_object()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end()) {
            Fail(name, "is missing");
            return nullptr;
        }
        return &*it;
    }
    // Records no error, unlike Get, so optional fields are asked for with this first.
    bool Has(const char* name) const { return object_.is_object() && object_.contains(name); }
    // A number outside the range is reported but still returned, so the result must not be used
    // before the error text has been tested.
    long long Whole(const char* name, long long min, long long max) {
        const json* v = Get(name);
        long long n = 0;
        if (!v) return 0;
        if (!engine::json::WholeNumber(*v, n) || n < min || n > max)
            Fail(name, engine::json::RangeReason(min, max, *v));
        return n;
    }
    double Number(const char* name) {
        const json* v = Get(name);
        if (!v) return 0;
        if (!v->is_number()) Fail(name, "must be a number");
        // Tested again because the library throws when a value of another kind is read as a
        // number.
        return v->is_number() ? v->get<double>() : 0;
    }
    std::string Text(const char* name) {
        const json* v = Get(name);
        if (!v) return "";
        if (!v->is_string()) Fail(name, "must be a text");
        return v->is_string() ? v->get<std::string>() : "";
    }
    bool Flag(const char* name) {
        const json* v = Get(name);
        if (!v) return false;
        if (!v->is_boolean()) Fail(name, "must be true or false");
        return v->is_boolean() && v->get<bool>();
    }
    std::vector<std::string> Texts(const char* name) {
        std::vector<std::string> out;
        const json* v = Get(name);
        if (!v) return out;
        // A value that is not a list still goes through the loop, where the library visits an
        // object's members or a single value once. That does no harm, as the error set here makes
        // the caller drop the result.
        if (!v->is_array()) Fail(name, "must be a list of texts");
        for (const json& t : *v) {
            if (!t.is_string()) {
                Fail(name, "must be a list of texts");
                break;
            }
            out.push_back(t.get<std::string>());
        }
        return out;
    }
    // The first problem is kept and later ones are ignored, as they often follow from it. The path
    // "games[3]" and the name "score" give "games[3].score is missing"; at the top level, where
    // the path is empty, it is "seed is missing".
    void Fail(const std::string& name, const std::string& reason) {
        if (error_.empty())
            error_ = path_ + (name.empty() || path_.empty() ? "" : ".") + name + " " + reason;
    }
    const std::string& path() const { return path_; }

  private:
    const json& object_;
    std::string path_;
    std::string& error_;
};

// The largest 32-bit int, used as the upper bound so that the casts after Whole cannot change a
// value.
constexpr long long kMaxInt = 2147483647;

// Gives nothing if the error text is set at the end, even if it was set before the call.
std::optional<LevelTargets> ReadLevel(const json& value, const std::string& path,
                                      std::string& error) {
    Fields f(value, path, error);
    LevelTargets t;
    t.level = static_cast<int>(f.Whole("level", 1, 999999));
    const json* th = f.Get("thresholds");
    if (th && (!th->is_array() || th->size() != 3))
        f.Fail("thresholds", "must be a list of three scores");
    // Stops without reading an element when the list is missing or an error is recorded. That
    // includes the wrong length found above, so the index stays inside the list.
    for (std::size_t k = 0; th && error.empty() && k < 3; ++k) {
        long long n = 0;
        if (!engine::json::WholeNumber((*th)[k], n) || n < 0 || n > kMaxInt)
            f.Fail("thresholds", "must be a list of three scores");
        t.thresholds[k] = static_cast<int>(n);
    }
    t.limit = static_cast<int>(f.Whole("limit", 0, kMaxInt));
    t.goals = f.Texts("goals");
    t.board = f.Texts("board");
    t.fileHash = f.Text("fileHash");
    if (!error.empty()) return std::nullopt;
    return t;
}

}  // namespace

// `error` must be empty on entry: otherwise no field is read and the result is empty, with the old
// message left in place.
std::optional<GameRecord> ReadGame(const json& value, const std::string& path, std::string& error) {
    Fields f(value, path, error);
    GameRecord g;
    g.level = static_cast<std::int32_t>(f.Whole("level", 1, 999999));
    g.index = static_cast<std::int32_t>(f.Whole("index", 0, kMaxInt));
    // The field is 64 bits wide, but a game's seed has to fit in 32 bits. ParseRunFile allows the
    // run's own seed up to 18 digits.
    g.seed = static_cast<std::uint64_t>(f.Whole("seed", 0, 0xffffffffll));
    const std::string status = f.Text("status");
    bool known = false;
    for (int k = 0; k < 4; ++k)
        if (status == kStatus[k]) {
            g.status = static_cast<GameStatus>(k);
            known = true;
        }
    // For a missing status the error is already recorded, and this call does not replace it.
    if (!known) f.Fail("status", "must be finished, stuck, crashed or broken");
    g.won = f.Flag("won") ? 1 : 0;
    g.score = static_cast<std::int32_t>(f.Whole("score", 0, kMaxInt));
    g.stars = static_cast<std::int32_t>(f.Whole("stars", 0, 3));
    g.movesLeft = static_cast<std::int32_t>(f.Whole("movesLeft", 0, kMaxInt));
    g.cratesLeft = static_cast<std::int32_t>(f.Whole("cratesLeft", 0, kMaxInt));
    g.dropsLeft = static_cast<std::int32_t>(f.Whole("dropsLeft", 0, kMaxInt));
    g.pointsShort = static_cast<std::int32_t>(f.Whole("pointsShort", 0, kMaxInt));
    // Pairs each key with the address of its field, so that one loop can fill all three. A key
    // that is absent leaves the field at its default.
    for (auto [name, left] :
         {std::pair{"jellyLeft", &g.jellyLeft}, std::pair{"ordersLeft", &g.ordersLeft},
          std::pair{"mossLeft", &g.mossLeft}})
        if (f.Has(name)) *left = static_cast<std::int32_t>(f.Whole(name, 0, kMaxInt));
    // Unlike the counts above, this one may be -1.
    g.scoreBeforeLastMove = static_cast<std::int32_t>(f.Whole("scoreBeforeLastMove", -1, kMaxInt));
    // Runs written before it was kept have none.
    if (f.Has("scoreTwoMovesBefore"))
        g.scoreTwoMovesBefore =
            static_cast<std::int32_t>(f.Whole("scoreTwoMovesBefore", -1, kMaxInt));
    // Needs no cast, as the bound is far beyond 32 bits.
    g.frames = f.Whole("frames", 0, 1ll << 53);
    g.cpuSeconds = f.Number("cpuSeconds");
    // Only games that used a booster name them.
    if (value.is_object() && value.contains("boostersUsed")) {
        // The test for the key has to come first: on a constant object the library's [] must not
        // be used with a key that is absent.
        const json& used = value["boostersUsed"];
        bool ok = used.is_array() && used.size() == 3;
        for (std::size_t k = 0; ok && k < 3; ++k) {
            // The kind is tested before the value is read, since reading a text as a number
            // throws. `ok` also ends the loop at the first bad count.
            ok = used[k].is_number_integer() && used[k].get<std::int64_t>() >= 0 &&
                 used[k].get<std::int64_t>() <= kMaxInt;
            if (ok) g.boostersUsed[k] = static_cast<std::int32_t>(used[k].get<std::int64_t>());
        }
        if (!ok) f.Fail("boostersUsed", "must be three counts of 0 or more");
    }
    if (!error.empty()) return std::nullopt;
    return g;
}

// The settings and levels are built as one JSON value, but the games are added as text, so a
// single game at a time exists as a JSON object.
std::string ToJson(const Summary& summary) {
    json j;
    j["policy"] = BotPolicyName(summary.request.bot.policy);
    j["temperature"] = summary.request.bot.temperature;
    if (summary.request.bot.boosters) j["boosters"] = true;
    j["seed"] = summary.request.seed;
    j["gamesPerLevel"] = summary.request.games;
    // Written only for quick games, so an exact run's file stays as it was.
    if (summary.request.quietStep > 1) j["quietStep"] = summary.request.quietStep;
    // A run that was not split has no "shard" entry, and ParseRunFile then keeps the defaults.
    if (summary.request.shardCount > 1)
        j["shard"] = {{"index", summary.request.shardIndex}, {"count", summary.request.shardCount}};
    j["rulesHash"] = summary.rulesHash;
    j["jobs"] = summary.jobs;
    j["wallSeconds"] = summary.wallSeconds;
    json levels = json::array();
    for (const LevelFigures& f : summary.levels) levels.push_back(LevelJson(f));
    j["levels"] = levels;
    // One line a game, written as it goes: a studio's run holds a million.
    std::string text = j.dump(1);
    // Reopens the finished object: cuts off its closing brace and the line break before it, so
    // that "games" can be added as one more member. The last brace in the text is always the outer
    // one.
    text.resize(text.rfind('}'));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // The comma is right in every case, because the object already holds members such as "policy"
    // and "seed".
    text += ",\n \"games\": [";
    // The separator goes before each game but the first, so no comma is left after the last one.
    for (std::size_t i = 0; i < summary.games.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + GameJson(summary.games[i]).dump();
    // Without games the list closes on the same line as it opened, giving "[]".
    text += summary.games.empty() ? "]\n}\n" : "\n ]\n}\n";
    return text;
}

// `error` has to be empty on entry, as Fields reads nothing once it is set. Levels and games keep
// the order of the file. `shares` and `curve` are not stored there and stay at their defaults.
std::optional<Summary> ParseRunFile(const std::string& text, std::string& error) {
    json j;
    engine::json::Error e;
    if (!engine::json::Parse(text, RunLimits(), j, e)) {
        error = e.field + ": " + e.reason;
        return std::nullopt;
    }
    Summary s;
    Fields top(j, "", error);
    const auto policy = ParseBotPolicy(top.Text("policy"));
    // With the policy missing, Text has already recorded that, and the list of names is not
    // reported on top of it.
    if (!policy) top.Fail("policy", "must be one of " + BotPolicyNames());
    if (policy) s.request.bot.policy = *policy;
    s.request.bot.temperature = static_cast<float>(top.Number("temperature"));
    // `contains` is false for a document that is not an object, so the [] below is reached with an
    // object that has the key.
    if (j.contains("boosters")) {
        if (!j["boosters"].is_boolean())
            top.Fail("boosters", "must be true or false");
        else
            s.request.bot.boosters = j["boosters"].get<bool>();
    }
    s.request.seed = static_cast<std::uint64_t>(top.Whole("seed", 0, 999999999999999999ll));
    s.request.games = static_cast<int>(top.Whole("gamesPerLevel", 1, kMaxInt));
    if (j.is_object() && j.contains("quietStep"))
        s.request.quietStep = static_cast<int>(top.Whole("quietStep", 1, 8));
    if (j.is_object() && j.contains("shard")) {
        Fields shard(j["shard"], "shard", error);
        // The count is read first because it is the upper bound for the index: with a count of 4,
        // the index runs from 1 to 4.
        s.request.shardCount = static_cast<int>(shard.Whole("count", 1, kMaxInt));
        s.request.shardIndex = static_cast<int>(shard.Whole("index", 1, s.request.shardCount));
    }
    s.rulesHash = top.Text("rulesHash");
    s.jobs = static_cast<int>(top.Whole("jobs", 0, kMaxInt));
    s.wallSeconds = top.Number("wallSeconds");
    const json* levels = top.Get("levels");
    const json* games = top.Get("games");
    if (levels && !levels->is_array()) top.Fail("levels", "must be a list");
    if (games && !games->is_array()) top.Fail("games", "must be a list");
    // Past this point `levels` and `games` are not null, as Get returns null just when an error is
    // recorded. The loops below rely on that.
    if (!error.empty()) return std::nullopt;

    std::vector<LevelTargets> targets;
    // From level number to the index in `targets`, and later in `byLevel`, which has the same
    // order.
    std::map<int, std::size_t> position;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        auto t = ReadLevel((*levels)[i], "levels[" + std::to_string(i) + "]", error);
        if (!t) return std::nullopt;
        // The size before the push is the index this level will get. emplace refuses a number it
        // already holds: with levels 5, 7 and 5 the message is "levels[2] repeats level 5".
        if (!position.emplace(t->level, targets.size()).second) {
            error = "levels[" + std::to_string(i) + "] repeats level " + std::to_string(t->level);
            return std::nullopt;
        }
        targets.push_back(*t);
    }
    // Sized once all levels are read, so that each index in `position` has its list, even if it
    // stays empty.
    std::vector<std::vector<GameRecord>> byLevel(targets.size());
    for (std::size_t i = 0; i < games->size(); ++i) {
        const std::string path = "games[" + std::to_string(i) + "]";
        auto g = ReadGame((*games)[i], path, error);
        if (!g) return std::nullopt;
        // Games may come in any order, but one whose level is not listed rejects the whole file,
        // as there would be no thresholds or goals to judge it by.
        auto at = position.find(g->level);
        if (at == position.end()) {
            error = path + ".level " + std::to_string(g->level) + " is not among the levels";
            return std::nullopt;
        }
        // Each game is kept twice: grouped here for the figures of its level, and below in file
        // order for the summary.
        byLevel[at->second].push_back(*g);
        s.games.push_back(*g);
    }
    // The figures come from the games and not from those stored in the file, so changing a stored
    // win rate has no effect, while changing a game does.
    for (std::size_t k = 0; k < targets.size(); ++k)
        s.levels.push_back(Summarise(targets[k], byLevel[k]));
    return s;
}

// Reads the whole file into memory, in binary so that line ends are not translated. The path is
// put before the message, as ParseRunFile does not know it.
std::optional<Summary> ReadRunFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    auto s = ParseRunFile(buf.str(), error);
    if (!s) error = path + ": " + error;
    return s;
}

// Returns an empty text when all is well, otherwise the first problem. `against` is left alone if
// no path is given for it.
std::string CheckRunOutputs(const std::string& jsonPath, const std::string& reportPath,
                            const std::string& againstPath, std::optional<Summary>& against) {
    if (!CanWrite(jsonPath)) return "cannot write the JSON file " + jsonPath;
    if (!CanWrite(reportPath)) return "cannot write the report " + reportPath;
    if (againstPath.empty()) return "";
    std::string error;
    // A failed read empties `against` and gives a message such as "--against old.json: cannot be
    // read".
    against = ReadRunFile(againstPath, error);
    return against ? "" : "--against " + error;
}

// Returns 0 or 1 as an exit code. A failure does not stop the steps after it, so the report is
// still attempted when the JSON file could not be written.
int WriteRun(const Summary& summary, const std::string& jsonPath, const std::string& reportPath,
             const std::optional<Summary>& against, std::ostream& out, std::ostream& err) {
    WriteTable(out, summary);
    int code = 0;
    // The path is tested first, so the JSON text, which can be very large, is not built when no
    // file is wanted.
    if (!jsonPath.empty() && !WriteFile(jsonPath, ToJson(summary), err)) code = 1;
    if (!reportPath.empty() &&
        !WriteFile(reportPath, ToHtml(summary, against ? &*against : nullptr), err))
        code = 1;
    // Games that did not end set the code to 1 even if every file was written. As a separate test
    // it also runs after a failed write, so the levels are named in any case.
    if (ReportUnfinished(summary, err)) code = 1;
    return code;
}

}  // namespace sim
