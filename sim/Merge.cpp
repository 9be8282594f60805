/*
 * Puts the shares of a run back together: it reads them one by one, refuses at the first that does
 * not fit, and rebuilds the run's summary from their games. The checks build on one another. Each
 * file is held against the first and its own games are counted, and once all are read the share
 * numbers are compared. The figures of each level are then worked out again by Summarise from the
 * joined games, since a median of the whole cannot be had from the medians of its parts. Output is
 * left to WriteRun, the last step.
 */
#include "sim/Merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "sim/Report.h"
#include "sim/RunFile.h"
#include "sim/Simulator.h"
#include "sim/TargetCurve.h"

namespace sim {

namespace {

// Folds consecutive numbers into ranges but keeps the order given: levels 1, 2, 3, 7 become
// "1-3,7", and 3, 1, 2 become "3,1-2". OtherRun relies on this, as equal texts then mean the same
// levels in the same order.
std::string LevelList(const std::vector<LevelFigures>& levels) {
    std::string out;
    for (std::size_t i = 0; i < levels.size();) {
        // `j` ends on the last level of the range that begins at `i`, so the next range begins at
        // `j + 1`.
        std::size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1].targets.level == levels[j].targets.level + 1)
            ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(levels[i].targets.level);
        if (j > i) out += "-" + std::to_string(levels[j].targets.level);
        i = j + 1;
    }
    return out.empty() ? "none" : out;
}

std::string ShareName(const Summary& s) {
    return std::to_string(s.request.shardIndex) + "/" + std::to_string(s.request.shardCount);
}

// Why `b` is not a share of the run `a` is a share of, or empty.
std::string OtherRun(const Summary& a, const std::string& aName, const Summary& b,
                     const std::string& bName) {
    const std::string head = bName + " is another run than " + aName + ": ";
    if (b.request.seed != a.request.seed)
        return head + "seed " + std::to_string(b.request.seed) + ", not " +
               std::to_string(a.request.seed);
    if (b.request.games != a.request.games)
        return head + std::to_string(b.request.games) + " games per level, not " +
               std::to_string(a.request.games);
    if (b.request.bot.policy != a.request.bot.policy ||
        b.request.bot.temperature != a.request.bot.temperature)
        return head + "policy " + BotPolicyName(b.request.bot.policy) + " at temperature " +
               std::to_string(b.request.bot.temperature) + ", not " +
               BotPolicyName(a.request.bot.policy) + " at " +
               std::to_string(a.request.bot.temperature);
    if (b.request.bot.boosters != a.request.bot.boosters)
        return head + (b.request.bot.boosters ? "a bot with boosters" : "a bot without boosters");
    if (b.request.quietStep != a.request.quietStep)
        return head + "quiet step " + std::to_string(b.request.quietStep) + ", not " +
               std::to_string(a.request.quietStep);
    // Equal texts also mean equally long lists in the same order, which is what lets the loop
    // below use one index for both.
    const std::string levelsA = LevelList(a.levels), levelsB = LevelList(b.levels);
    if (levelsA != levelsB) return head + "levels " + levelsB + ", not " + levelsA;
    for (std::size_t i = 0; i < a.levels.size(); ++i)
        if (a.levels[i].targets.fileHash != b.levels[i].targets.fileHash)
            return head + "level " + std::to_string(a.levels[i].targets.level) +
                   " was played from another level file";
    if (a.rulesHash != b.rulesHash) return head + "other rule tables";
    return "";
}

// Why a share does not hold exactly its games, or empty.
std::string WrongGames(const Summary& s, const std::string& name) {
    // The game indices met on each level, first used to catch a repeated game and then to find a
    // gap.
    std::map<int, std::set<int>> seen;
    for (const GameRecord& g : s.games) {
        const std::string game =
            "game " + std::to_string(g.index) + " of level " + std::to_string(g.level);
        if (g.index >= s.request.games || !InShard(s.request, g.index))
            return name + " holds " + game + ", which is not share " + ShareName(s) + "'s";
        if (!seen[g.level].insert(g.index).second) return name + " holds " + game + " twice";
        // A game's seed follows from the run's seed and the game's index, so it can be worked out
        // again here and compared.
        if (g.seed != GameSeed(s.request.seed, g.index))
            return name + ": " + game + " has seed " + std::to_string(g.seed) + ", not the run's " +
                   std::to_string(GameSeed(s.request.seed, g.index));
    }
    // Share K of N holds games K-1, K-1+N, K-1+2N and so on: share 2/3 of 10 games holds 1, 4 and
    // 7.
    for (const LevelFigures& f : s.levels)
        for (int i = s.request.shardIndex - 1; i < s.request.games; i += s.request.shardCount)
            if (!seen[f.targets.level].count(i))
                return name + " lacks game " + std::to_string(i) + " of level " +
                       std::to_string(f.targets.level) + " (share " + ShareName(s) + ")";
    return "";
}

}  // namespace

int MergeRuns(const MergeRequest& request, std::ostream& out, std::ostream& err) {
    // Puts the reason on `err` and gives exit code 2, so that a check can refuse and return in one
    // statement.
    auto refuse = [&](const std::string& reason) {
        err << "match3: --merge: " << reason << "\n";
        return 2;
    };
    if (request.files.empty()) return refuse("name the shares' JSON files");
    std::optional<Summary> against;
    if (std::string why =
            CheckRunOutputs(request.jsonPath, request.reportPath, request.againstPath, against);
        !why.empty())
        return refuse(why);

    std::vector<Summary> shares;
    for (const std::string& path : request.files) {
        std::string error;
        auto s = ReadRunFile(path, error);
        if (!s) return refuse(error);
        // Comparing with the first file is enough: files that each agree with it agree with one
        // another.
        if (!shares.empty()) {
            const std::string why = OtherRun(shares.front(), request.files.front(), *s, path);
            if (!why.empty()) return refuse(why);
        }
        if (std::string why = WrongGames(*s, path); !why.empty()) return refuse(why);
        shares.push_back(std::move(*s));
    }
    const int count = shares.front().request.shardCount;
    // Keeps the file beside its share number, so that a repeated share is reported with both
    // files' names.
    std::map<int, std::string> byIndex;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const Summary& s = shares[i];
        const std::string& path = request.files[i];
        if (s.request.shardCount != count)
            return refuse(path + " is share " + ShareName(s) + ", but " + request.files.front() +
                          " is one of " + std::to_string(count));
        auto [at, fresh] = byIndex.emplace(s.request.shardIndex, path);
        if (!fresh) return refuse(path + " and " + at->second + " are both share " + ShareName(s));
    }
    // Looks for each number in turn, so files 1/3 and 3/3 alone are refused with share 2/3
    // missing.
    for (int k = 1; k <= count; ++k)
        if (!byIndex.count(k))
            return refuse("share " + std::to_string(k) + "/" + std::to_string(count) +
                          " is missing");

    Summary whole;
    whole.request = shares.front().request;
    // The joined run holds every game, so it is marked as share 1 of 1, while `shares` keeps how
    // many files it came from.
    whole.request.shardIndex = whole.request.shardCount = 1;
    whole.rulesHash = shares.front().rulesHash;
    whole.shares = count;
    // The reason for an absent curve is dropped: the merge goes on without one, and the HTML
    // report says so.
    std::string noCurve;
    whole.curve = ReadTargetCurve(request.assetsDir, noCurve);
    // Starts from 0 because the workers are added up: three shares of 4 workers each give 12.
    whole.jobs = 0;
    for (const Summary& s : shares) {
        whole.jobs += s.jobs;
        // Shares run side by side: the run took as long as its slowest share.
        whole.wallSeconds = std::max(whole.wallSeconds, s.wallSeconds);
        whole.games.insert(whole.games.end(), s.games.begin(), s.games.end());
    }
    // The place of each level in the run's list. The size is taken before the insertion, so the
    // first level gets 0.
    std::map<int, std::size_t> position;
    for (const LevelFigures& f : shares.front().levels)
        position.emplace(f.targets.level, position.size());
    // Joined shares leave the games interleaved, such as 0, 2, 4 and then 1, 3, 5. Sorting by the
    // level's place and then by index gives the order 0 to 5 within each level.
    std::sort(whole.games.begin(), whole.games.end(),
              [&](const GameRecord& a, const GameRecord& b) {
                  const std::size_t pa = position[a.level], pb = position[b.level];
                  return pa != pb ? pa < pb : a.index < b.index;
              });
    std::vector<std::vector<GameRecord>> byLevel(position.size());
    for (const GameRecord& g : whole.games) byLevel[position[g.level]].push_back(g);
    for (const LevelFigures& f : shares.front().levels)
        whole.levels.push_back(Summarise(f.targets, byLevel[position[f.targets.level]]));

    return WriteRun(whole, request.jsonPath, request.reportPath, against, out, err);
}

}  // namespace sim
