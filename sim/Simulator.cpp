/*
 * Plays bot games in a tree of processes and gathers their figures. RunSimulation checks the
 * request, gives each game a slot and forks the workers; a worker forks one process per level, and
 * that one forks again per game. Finished games send a GameRecord through one shared pipe, and the
 * parent reads until the last writer has gone, filing records by level and index. Slots start out
 * as crashed games, so a process that dies without reporting is still counted. The records are
 * then summed up per level and handed to WriteRun.
 */
#include "sim/Simulator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "board/LevelFile.h"
#include "content/LoadProblem.h"
#include "engine/Log.h"
#include "session/RuleFile.h"
#include "sim/GameRun.h"
#include "sim/Invariants.h"
#include "sim/Replay.h"
#include "sim/Report.h"
#include "sim/RunFile.h"
#include "sim/Statistics.h"

namespace sim {

namespace {

// Takes digits alone, so signs, blanks and an empty text fail. Six digits at most keep the value
// within 999999, which std::stoi can neither overflow on nor reject. `out` is left as it was on
// failure.
bool ParseNumber(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return true;
}

// Processor time of the calling process, not wall time, so games running side by side do not
// lengthen each other's figure.
double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A write may be interrupted or take only part of the data, so this goes on from where the last
// one stopped.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// `index` is the game's number in the whole run and decides its seed; `slot` counts without gaps
// within this share. With share 2/8, the first level's games 1, 9 and 17 get slots 0, 1 and 2.
struct Item {
    int level = 0;
    int index = 0;
    int slot = 0;  // position in the results
};

// One level's games of one worker: the scene is built once in a process of
// its own, and every game runs in a copy of that process (fork), so no game
// sees what the one before it left behind.
void PlayLevel(const SimulationRequest& request, int level, const std::vector<Item>& items,
               int resultFd) {
    GameSetup setup;
    setup.assetsDir = request.assetsDir;
    setup.level = level;
    setup.bot = request.bot;
    setup.quietStep = request.quietStep;
    PreparedGame prepared(setup);
    if (!prepared.ok()) return;  // the parent counts the missing games as crashed
    for (const Item& item : items) {
        const pid_t pid = fork();
        // The games not yet played keep the crashed records the parent made for them.
        if (pid < 0) return;
        if (pid == 0) {
            const double start = ProcessorSeconds();
            const std::uint64_t seed = GameSeed(request.seed, item.index);
            InvariantChecker checker;
            std::string broken;
            std::int64_t frame = 0;
            std::function<bool()> check;
            if (request.check)
                check = [&] {
                    // Counts the checks, so the message below can name the frame a rule broke on.
                    // Returning true ends the game.
                    ++frame;
                    broken = checker.Check(prepared.scene(), kFixedStep);
                    return !broken.empty();
                };
            GameRecord r = RecordOf(level, item.index, seed, prepared.Play(seed, check));
            // The status RecordOf gave is replaced, so a game stopped by the check is not counted
            // as an outcome.
            if (!broken.empty()) {
                r.status = GameStatus::Broken;
                std::fprintf(stderr, "\nmatch3: level %d seed %llu frame %lld: %s\n", level,
                             static_cast<unsigned long long>(r.seed), static_cast<long long>(frame),
                             broken.c_str());
            }
            r.cpuSeconds = ProcessorSeconds() - start;
            // All the games write to the same pipe. A record of about a hundred bytes is below
            // PIPE_BUF (at least 512 by POSIX), so the pipe takes it in one piece and two games'
            // bytes do not mix.
            WriteAll(resultFd, &r, sizeof r);
            // _exit skips the destructors and exit handlers, which belong to the process this one
            // was copied from.
            _exit(0);
        }
        // One game at a time per worker, which holds the number of playing processes to `jobs`.
        // The status is not looked at: a missing record already tells of a crash.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// On a terminal the bar redraws one line in place, at most ten times a second; elsewhere it writes
// whole lines, so a log stays short.
class ProgressBar {
  public:
    ProgressBar(std::ostream& err, int total, bool on)
        : err_(err), total_(total), on_(on), tty_(isatty(STDERR_FILENO) != 0) {}
    void Update(int done, double seconds, bool last = false) {
        if (!on_) return;
        const int percent = total_ > 0 ? done * 100 / total_ : 100;
        if (tty_) {
            if (!last && seconds - shown_ < 0.1) return;
            shown_ = seconds;
        } else {
            // Without a terminal, a line every tenth of the way.
            if (percent / 10 == lastTenth_) return;
            // With 40 games the first one prints (tenth 0), then the fourth (10 %, tenth 1). The
            // closing call prints nothing if the 100 % line is already out.
            lastTenth_ = percent / 10;
        }
        constexpr int width = 30;
        // Whole characters, rounded down: 12 of 40 games fill 9 of the 30.
        const int filled = total_ > 0 ? done * width / total_ : width;
        char line[160];
        std::snprintf(line, sizeof line, "[%s%s] %d/%d games %5.1f s",
                      std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                      done, total_, seconds);
        err_ << (tty_ ? "\r" : "") << line << (tty_ && !last ? "" : "\n") << std::flush;
    }

  private:
    std::ostream& err_;
    int total_;
    bool on_, tty_;
    // Below zero, so that even an update at 0 seconds is drawn.
    double shown_ = -1;
    int lastTenth_ = -1;
};

}  // namespace

// The request changes only when the whole text is good. 1 <= k <= n also rules out n = 0, by which
// InShard would divide.
bool ParseShard(const std::string& text, SimulationRequest& request, std::string& error) {
    const auto slash = text.find('/');
    int k = 0, n = 0;
    if (slash == std::string::npos || !ParseNumber(text.substr(0, slash), k) ||
        !ParseNumber(text.substr(slash + 1), n) || k < 1 || k > n) {
        error = "--shard must be K/N with 1 <= K <= N, such as 2/8 (got \"" + text + "\")";
        return false;
    }
    request.shardIndex = k;
    request.shardCount = n;
    return true;
}

// K counts from 1 and the remainder from 0, hence the - 1. Each index has one remainder, so the N
// shares together hold each game once.
bool InShard(const SimulationRequest& request, int index) {
    return index % request.shardCount == request.shardIndex - 1;
}

std::optional<std::vector<int>> ParseLevels(const std::string& text,
                                            const std::vector<int>& available, std::string& error) {
    auto has = [&](int n) {
        return std::find(available.begin(), available.end(), n) != available.end();
    };
    std::vector<int> out;
    if (text == "all") {
        if (available.empty()) {
            error = "there are no levels to simulate";
            return std::nullopt;
        }
        return available;
    }
    // A single number becomes a range of one. "-3" fails, since the text before its dash is empty.
    int from = 0, to = 0;
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(text, from)) {
            error =
                "LEVELS must be a level number, a range such as 1-5, or all (got \"" + text + "\")";
            return std::nullopt;
        }
        to = from;
    } else if (!ParseNumber(text.substr(0, dash), from) ||
               !ParseNumber(text.substr(dash + 1), to) || from > to) {
        error = "LEVELS must be a level number, a range such as 1-5, or all (got \"" + text + "\")";
        return std::nullopt;
    }
    for (int n = from; n <= to; ++n) {
        // A gap fails the whole request: 3-5 without a level 4 is an error, not a run of levels 3
        // and 5.
        if (!has(n)) {
            error = NoSuchLevel(n, available);
            return std::nullopt;
        }
        out.push_back(n);
    }
    return out;
}

int RunSimulation(const SimulationRequest& request, std::ostream& out, std::ostream& err) {
    auto bad = [&](const std::string& message) {
        err << "match3: --simulate: " << message << "\n";
        return 2;
    };
    if (request.games < 1) return bad("--games must be 1 or more");
    if (request.jobs < 0) return bad("--jobs must be 1 or more");
    if (request.quietStep < 1 || request.quietStep > 8) return bad("--quiet-step must be 1 to 8");
    if (request.quietStep > 1)
        err << "match3: --simulate: quick games, a quiet frame takes " << request.quietStep
            << " steps: these are not the exact games, only games like them\n";
    std::optional<Summary> against;
    // Checked before any process starts, so a bad path costs no played games.
    if (std::string why =
            CheckRunOutputs(request.jsonPath, request.reportPath, request.againstPath, against);
        !why.empty())
        return bad(why);

    // The levels as the game reads them; a file with problems is no level.
    std::vector<LoadProblem> problems;
    RuleTables rules;
    LoadRuleTables(request.assetsDir + "/rules.json", rules, problems);
    LevelFileRules levelRules;
    // The chip names must be gathered before the level files are read, as the reader is given them
    // to check against.
    for (const ChipInfo& info : rules.chipInfos) levelRules.chipKinds.insert(info.name);
    LevelSet set = ReadLevelDirectory(request.assetsDir + "/levels", levelRules);
    std::vector<int> available;
    std::map<int, LevelTargets> targets;
    for (std::size_t i = 0; i < set.profiles.size(); ++i) {
        if (!set.profiles[i]) continue;
        const LevelProfile& p = *set.profiles[i];
        LevelTargets& t = targets[p.level];
        t = TargetsOf(p);
        // TargetsOf leaves the hash out; it is filled in here, where the index still pairs the
        // profile with its file.
        t.fileHash = HashFile(set.files[i]);
    }
    available = set.Numbers();
    std::string error;
    auto levels = ParseLevels(request.levels, available, error);
    if (!levels) return bad(error);

    std::vector<Item> items;
    // Items go level by level, and each one's slot is its own position in the list.
    for (int level : *levels)
        for (int i = 0; i < request.games; ++i)
            if (InShard(request, i)) items.push_back({level, i, static_cast<int>(items.size())});
    // Should sysconf fail with -1, the clamp below makes it one worker. Three games on 16 cores
    // get three workers.
    int jobs = request.jobs > 0 ? request.jobs : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    // A share of fewer games than shares may hold none.
    jobs = std::clamp(jobs, 1, std::max(1, static_cast<int>(items.size())));

    std::vector<GameRecord> records(items.size());
    // The status stays at its default, Crashed, until a record arrives; level, index and seed are
    // set now so that a lost game can still be named and played again.
    for (const Item& it : items) {
        records[static_cast<std::size_t>(it.slot)].level = it.level;
        records[static_cast<std::size_t>(it.slot)].index = it.index;
        records[static_cast<std::size_t>(it.slot)].seed = GameSeed(request.seed, it.index);
    }

    int fds[2];
    if (pipe(fds) != 0) {
        err << "match3: --simulate: no pipe for the workers\n";
        return 1;
    }
    engine::Log::SetEcho(false);
    // Text still in the buffers would be copied into each child and could come out more than once.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs && !items.empty(); ++w) {
        const pid_t pid = fork();
        // The workers already started carry on. The stride stays `jobs`, so the games of those not
        // started remain crashed.
        if (pid < 0) break;
        if (pid == 0) {
            close(fds[0]);
            // Worker w takes every jobs-th game, level by level.
            std::map<int, std::vector<Item>> mine;
            // With two workers and three games each of levels 3 and 4, worker 0 takes items 0, 2
            // and 4: games 0 and 2 of level 3 and game 1 of level 4.
            for (std::size_t k = static_cast<std::size_t>(w); k < items.size();
                 k += static_cast<std::size_t>(jobs))
                mine[items[k].level].push_back(items[k]);
            for (auto& [level, list] : mine) {
                // A process per level keeps a crash while preparing one level from taking the
                // worker's other levels with it.
                const pid_t p = fork();
                if (p == 0) {
                    PlayLevel(request, level, list, fds[1]);
                    _exit(0);
                }
                int status = 0;
                if (p > 0)
                    while (waitpid(p, &status, 0) < 0 && errno == EINTR) {
                    }
            }
            _exit(0);
        }
        workers.push_back(pid);
    }
    // The parent has to give up its own writing end, or the read below would never see the end of
    // the pipe and the loop would hang.
    close(fds[1]);

    std::map<std::pair<int, int>, std::size_t> slotOf;
    for (const Item& it : items) slotOf[{it.level, it.index}] = static_cast<std::size_t>(it.slot);
    ProgressBar bar(err, static_cast<int>(items.size()), request.progress);
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    int done = 0;
    GameRecord r;
    std::size_t have = 0;
    auto* bytes = reinterpret_cast<char*>(&r);
    for (;;) {
        // Asks for no more than the rest of the current record, so a short read is completed next
        // time round and bytes of the next record stay in the pipe.
        ssize_t n = ::read(fds[0], bytes + have, sizeof r - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
        if (have < sizeof r) continue;
        have = 0;
        auto at = slotOf.find({r.level, r.index});
        if (at == slotOf.end()) continue;
        records[at->second] = r;
        ++done;
        bar.Update(done, elapsed());
    }
    close(fds[0]);
    for (pid_t pid : workers) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    const double wall = elapsed();
    // `done` counts the records received, so the bar ends short of full when games crashed.
    bar.Update(done, wall, true);

    Summary summary;
    summary.request = request;
    summary.jobs = jobs;
    summary.wallSeconds = wall;
    summary.rulesHash = HashFile(request.assetsDir + "/rules.json");
    std::string noCurve;
    summary.curve = ReadTargetCurve(request.assetsDir, noCurve);
    // In slot order, not order of arrival, so the output does not depend on which worker was
    // quicker.
    summary.games = records;
    for (int level : *levels) {
        std::vector<GameRecord> mine;
        for (const GameRecord& g : records)
            if (g.level == level) mine.push_back(g);
        summary.levels.push_back(Summarise(targets[level], mine));
    }
    return WriteRun(summary, request.jsonPath, request.reportPath, against, out, err);
}

}  // namespace sim
