/*
 * Turns the summary of a run into a plain text table and into an HTML page, and holds the small
 * helpers that check and write output files. Table and page take their cells from the same Row and
 * their titles from the same column list, so they show the same figures. The charts arrive as SVG
 * text and are set straight into the page, which makes it a single file. The figures of each level
 * come ready made in the summary; little more than sums and differences is worked out here.
 */
#include "sim/Report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "sim/ReportCharts.h"

namespace sim {

namespace {

using chart::Escape;
using chart::Format;
using chart::Percent;

// The width is the least number of characters a column takes in the text table; the HTML page uses
// the title alone.
struct Column {
    const char* title;
    int width;
};
// Has to keep the order and number of the cells that Row returns. WriteTable looks up a width by
// the cell's position, so a cell added to Row without a column here would read past the end of the
// array.
constexpr Column kColumns[] = {
    {"level", 5},    {"games", 6}, {"win%", 6},         {"0*%", 6},
    {"1*%", 6},      {"2*%", 6},   {"3*%", 6},          {"score p10", 10},
    {"median", 7},   {"p90", 7},   {"left@win", 9},     {"best5%", 7},
    {"1 fewer%", 9}, {"stuck", 6}, {"frames/game", 12}, {"games/s/core", 13},
};

// The cell under "stuck" counts every game that did not end properly: 2 stuck and 1 crashed show
// as 3. ReportUnfinished gives the three counts separately.
std::vector<std::string> Row(const LevelFigures& f) {
    return {std::to_string(f.targets.level),
            std::to_string(f.games),
            Percent(f.winRate),
            Percent(f.starShare[0]),
            Percent(f.starShare[1]),
            Percent(f.starShare[2]),
            Percent(f.starShare[3]),
            std::to_string(f.scoreP10),
            std::to_string(f.scoreMedian),
            std::to_string(f.scoreP90),
            Format("%.1f", f.movesLeftMedian),
            Format("%.1f", f.movesLeftBest5),
            Percent(f.winRateOneMoveFewer),
            std::to_string(f.stuck + f.crashed + f.broken),
            Format("%.0f", f.framesPerGame),
            Format("%.1f", f.gamesPerSecond)};
}

}  // namespace

void WriteTable(std::ostream& out, const Summary& summary) {
    std::string line;
    for (const Column& c : kColumns) {
        std::string t = c.title;
        // Pads on the left so that the texts end in line: "win%" in a width of 6 gets two spaces.
        // The subtraction is done in int and cut off at 0, because with unsigned sizes a text
        // wider than its column would ask for a huge string.
        line +=
            std::string(static_cast<std::size_t>(std::max(0, c.width - static_cast<int>(t.size()))),
                        ' ') +
            t + " ";
    }
    out << line << "\n";
    for (const LevelFigures& f : summary.levels) {
        line.clear();
        auto cells = Row(f);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int w = kColumns[i].width;
            line +=
                std::string(
                    static_cast<std::size_t>(std::max(0, w - static_cast<int>(cells[i].size()))),
                    ' ') +
                cells[i] + " ";
        }
        out << line << "\n";
    }
    if (summary.request.bot.boosters) {
        int games = 0, boosted = 0;
        // Summed place by place over the levels, in the order hammer, free swap, extra moves.
        std::array<int, 3> used{};
        for (const LevelFigures& f : summary.levels) {
            games += f.games;
            boosted += f.gamesWithBoosters;
            for (std::size_t k = 0; k < used.size(); ++k) used[k] += f.boostersUsed[k];
        }
        out << "boosters used in " << boosted << " of " << games << " games: hammer " << used[0]
            << ", free swap " << used[1] << ", +5 moves " << used[2] << "\n";
    }
    // Flushed so that the table does not sit in a buffer while messages on another stream overtake
    // it.
    out.flush();
}

// Builds the whole page as one string and leaves writing it to the caller. Without `against` the
// page has no "before" figures and no column for them. Names and goals pass through Escape before
// they enter the markup.
std::string ToHtml(const Summary& summary, const Summary* against) {
    std::ostringstream s;
    const SimulationRequest& r = summary.request;
    // Finds a level of the earlier run by its number, as the two runs may list different levels.
    // The map points into `against` and copies nothing.
    std::map<int, const LevelFigures*> before;
    if (against)
        for (const LevelFigures& f : against->levels) before[f.targets.level] = &f;
    s << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>match3 difficulty report</title>\n<style>\n"
         "body{font-family:sans-serif;margin:24px;color:#222;background:#f6f7f9}\n"
         "h1{font-size:22px}h2{font-size:17px;margin-top:28px}\n"
         "table{border-collapse:collapse;background:#fff;font-size:13px}\n"
         "th,td{border:1px solid #ddd;padding:3px 7px;text-align:right}\n"
         "th{background:#eef1f5}\n.grid{display:flex;flex-wrap:wrap;gap:10px}\n"
         ".level{background:#fff;border:1px solid #dde1e8;padding:8px;width:340px}\n"
         ".level h3{font-size:14px;margin:0 0 6px}\n"
         ".level .top{display:flex;gap:10px;align-items:flex-start;font-size:12px}\n"
         ".level ul{margin:0;padding-left:16px}.level li{margin:1px 0}\n"
         ".up{color:#1e7b34}.down{color:#b3261e}\n"
         "p.note{color:#555;font-size:13px}\n</style>\n</head>\n<body>\n";
    s << "<h1>Difficulty report</h1>\n<p class=\"note\">" << r.games << " games per level, policy "
      << Escape(BotPolicyName(r.bot.policy));
    // The temperature is shown for this policy alone.
    if (r.bot.policy == BotPolicy::player) s << " (temperature " << r.bot.temperature << ")";
    if (r.bot.boosters) s << ", with boosters";
    s << ", seed " << r.seed << "; " << summary.games.size() << " games in "
      << Format("%.1f", summary.wallSeconds) << " s on " << summary.jobs << " workers";
    if (summary.shares > 1) s << " in " << summary.shares << " shares";
    s << ".";
    // A quiet step above 1 changes how the games are played, so the page warns against reading
    // them as exact ones.
    if (r.quietStep > 1)
        s << " Quick games: a quiet frame took " << r.quietStep
          << " steps, so these are games like the exact ones, not the exact ones.";
    if (against) {
        s << " Compared with a run of " << against->request.games << " games per level, policy "
          << Escape(BotPolicyName(against->request.bot.policy)) << ", seed "
          << against->request.seed << " (grey, and \"before\" below).";
    }
    s << "</p>\n";
    s << "<h2>Win rate per level</h2>\n"
      << chart::WinRateSvg(summary.levels, summary.curve, against ? &against->levels : nullptr);
    s << "<p class=\"note\">The band is the 90 % interval of each win rate: with " << r.games
      << " games a level the true rate lies in it nine times in ten.";
    if (!summary.curve) s << " No target curve: assets/targets.json could not be read.";
    s << "</p>\n<h2>Stars per level</h2>\n" << chart::StarsSvg(summary.levels);
    s << "<h2>Each level: its board, goals and figures, and its scores against its star "
         "scores</h2>\n<div class=\"grid\">\n";
    for (const LevelFigures& f : summary.levels) {
        const LevelTargets& t = f.targets;
        s << "<div class=\"level\" id=\"level-" << t.level << "\">\n<h3>Level " << t.level
          << "</h3>\n";
        s << "<div class=\"top\">" << chart::BoardSvg(t) << "<ul>\n<li>goals: ";
        for (std::size_t i = 0; i < t.goals.size(); ++i) s << (i ? ", " : "") << Escape(t.goals[i]);
        s << "; " << t.limit << " moves</li>\n<li>stars: " << t.thresholds[0] << " / "
          << t.thresholds[1] << " / " << t.thresholds[2] << "</li>\n";
        s << "<li><b>won " << Percent(f.winRate) << " %</b> (90 %: " << Percent(f.winRateLow)
          << " to " << Percent(f.winRateHigh) << ")";
        // A level that the earlier run did not play gets no comparison here.
        if (auto it = before.find(t.level); it != before.end()) {
            // The difference is in percentage points: 0.62 after 0.55 gives "+7.0 points". The
            // plus has to be added by hand, while a minus comes with the number. No change counts
            // as up and reads "+0.0".
            const double d = (f.winRate - it->second->winRate) * 100;
            s << ", before " << Percent(it->second->winRate) << " % <span class=\""
              << (d >= 0 ? "up" : "down") << "\">" << (d >= 0 ? "+" : "") << Format("%.1f", d)
              << " points"
              << "</span>";
        }
        s << "</li>\n<li>one move fewer: " << Percent(f.winRateOneMoveFewer) << " %</li>\n";
        s << "<li>moves left at a win: median " << Format("%.0f", f.movesLeftMedian)
          << ", best 5 %: " << Format("%.1f", f.movesLeftBest5) << "</li>\n";
        s << "<li>" << f.lostGames << " lost";
        for (const LevelFigures::Shortfall& l : f.lost) {
            // A goal that no lost game left unmet would only add a line of zeros.
            if (l.games == 0) continue;
            // A missed score is a number of points, while the other goals count what is still left
            // to do.
            const char* unit = l.goal == "score" ? " points short" : " left";
            s << "; " << Escape(l.goal) << " unmet in " << l.games << " (median " << l.median
              << unit << ")";
        }
        s << "</li>\n";
        if (f.stuck + f.crashed + f.broken > 0)
            s << "<li class=\"down\">" << f.stuck + f.crashed + f.broken
              << " games did not end (their seeds are in the JSON file)</li>\n";
        s << "</ul></div>\n" << chart::ScoresSvg(f) << "</div>\n";
    }
    s << "</div>\n<h2>Figures</h2>\n<table>\n<tr>";
    for (const Column& c : kColumns) s << "<th>" << Escape(c.title) << "</th>";
    // The headings after the shared columns must come in the same order as the cells added after
    // Row below: the interval first, then the earlier win rate.
    s << "<th>win% 90 % interval</th>";
    if (against) s << "<th>win% before</th>";
    s << "</tr>\n";
    for (const LevelFigures& f : summary.levels) {
        s << "<tr>";
        for (const std::string& cell : Row(f)) s << "<td>" << Escape(cell) << "</td>";
        s << "<td>" << Percent(f.winRateLow) << "\u2013" << Percent(f.winRateHigh) << "</td>";
        // Writes the cell even for a level the earlier run lacks, left empty, so that each row has
        // as many cells as the heading.
        if (against) {
            auto it = before.find(f.targets.level);
            s << "<td>" << (it == before.end() ? "" : Percent(it->second->winRate)) << "</td>";
        }
        s << "</tr>\n";
    }
    s << "</table>\n<p class=\"note\">left@win: median moves left at a win; best5%: mean moves "
         "left over the best 5 % of games (a loss counts as 0); 1 fewer%: the games that would "
         "have been won with one move fewer (won with a move to spare, or on a score level with "
         "the first star before the last move).</p>\n</body>\n</html>\n";
    return s.str();
}

// Goes through all the levels and does not stop at the first, so each level with such games gets
// its own line. The result tells the caller whether there was one.
bool ReportUnfinished(const Summary& summary, std::ostream& err) {
    bool any = false;
    for (const LevelFigures& f : summary.levels) {
        if (f.stuck > 0 || f.crashed > 0 || f.broken > 0) {
            err << "match3: level " << f.targets.level << ": " << f.stuck << " game(s) stuck, "
                << f.crashed << " crashed, " << f.broken
                << " broke a board rule; their seeds are in the JSON file\n";
            any = true;
        }
    }
    return any;
}

// An empty path stands for an output nobody asked for, so it passes. Otherwise the directory must
// exist and the path must not be a directory itself. Nothing is opened or created, so a file that
// may not be written still shows up only in WriteFile.
bool CanWrite(const std::string& path) {
    if (path.empty()) return true;
    std::filesystem::path p(path);
    std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    // With an error code these calls answer false on a failure and do not throw.
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) && !std::filesystem::is_directory(p, ec);
}

bool WriteFile(const std::string& path, const std::string& text, std::ostream& err) {
    // Replaces a file that is already there. Binary mode keeps each "\n" a single byte on Windows
    // too, so the same text gives the same file on every platform.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << text;
    if (!f) {
        err << "match3: could not write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace sim
