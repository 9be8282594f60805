#include "sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace sim {

namespace {

std::string Format(const char* format, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string Percent(double share) {
    return Format("%.1f", share * 100.0);
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

const char* kStarColours[4] = {"#b8bcc6", "#f2c14e", "#e8873a", "#c0392b"};

// Win rate per level: the difficulty curve.
std::string CurveSvg(const std::vector<LevelFigures>& levels) {
    const double W = 1100, H = 340, left = 60, right = 20, top = 20, bottom = 50;
    const double plotW = W - left - right, plotH = H - top - bottom;
    const std::size_t n = levels.size();
    auto x = [&](std::size_t i) {
        return n <= 1 ? left + plotW / 2
                      : left + plotW * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    auto y = [&](double share) { return top + plotH * (1.0 - share); };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H
      << "\" role=\"img\" aria-label=\"win rate per level\">\n";
    s << "<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H << "\" fill=\"#ffffff\"/>\n";
    for (int p = 0; p <= 100; p += 25) {
        const double yy = y(p / 100.0);
        s << "<line x1=\"" << left << "\" y1=\"" << yy << "\" x2=\"" << W - right << "\" y2=\""
          << yy << "\" stroke=\"" << (p == 50 ? "#999" : "#ddd") << "\" stroke-dasharray=\""
          << (p == 50 ? "6 4" : "") << "\"/>\n";
        s << "<text x=\"" << left - 8 << "\" y=\"" << yy + 4
          << "\" font-size=\"12\" text-anchor=\"end\" fill=\"#444\">" << p << " %</text>\n";
    }
    const std::size_t step = n > 40 ? 5 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % step != 0 && i + 1 != n) continue;
        s << "<text x=\"" << x(i) << "\" y=\"" << H - bottom + 18
          << "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#444\">" << levels[i].targets.level
          << "</text>\n";
    }
    s << "<text x=\"" << left + plotW / 2 << "\" y=\"" << H - 8
      << "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#222\">level</text>\n";
    s << "<polyline fill=\"none\" stroke=\"#2a6fdb\" stroke-width=\"2.5\" points=\"";
    for (std::size_t i = 0; i < n; ++i) s << x(i) << "," << y(levels[i].winRate) << " ";
    s << "\"/>\n";
    for (std::size_t i = 0; i < n; ++i)
        s << "<circle cx=\"" << x(i) << "\" cy=\"" << y(levels[i].winRate)
          << "\" r=\"4\" fill=\"#2a6fdb\"><title>level " << levels[i].targets.level << ": "
          << Percent(levels[i].winRate) << " % won</title></circle>\n";
    s << "</svg>\n";
    return s.str();
}

// Share of 0, 1, 2 and 3 stars, one stacked bar per level.
std::string StarsSvg(const std::vector<LevelFigures>& levels) {
    const double W = 1100, H = 300, left = 60, right = 20, top = 30, bottom = 40;
    const double plotW = W - left - right, plotH = H - top - bottom;
    const double n = std::max<double>(1, static_cast<double>(levels.size()));
    const double slot = plotW / n, bar = std::max(1.0, slot * 0.8);
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H
      << "\" role=\"img\" aria-label=\"stars per level\">\n";
    s << "<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H << "\" fill=\"#ffffff\"/>\n";
    for (int k = 0; k < 4; ++k)
        s << "<rect x=\"" << left + k * 90 << "\" y=\"6\" width=\"14\" height=\"14\" fill=\""
          << kStarColours[k] << "\"/><text x=\"" << left + k * 90 + 20
          << "\" y=\"18\" font-size=\"12\" fill=\"#222\">" << k << (k == 1 ? " star" : " stars")
          << "</text>\n";
    for (int p = 0; p <= 100; p += 50)
        s << "<text x=\"" << left - 8 << "\" y=\"" << top + plotH * (1 - p / 100.0) + 4
          << "\" font-size=\"12\" text-anchor=\"end\" fill=\"#444\">" << p << " %</text>\n";
    const std::size_t step = levels.size() > 40 ? 5 : 1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double x0 = left + slot * static_cast<double>(i) + (slot - bar) / 2;
        double yy = top + plotH;
        for (int k = 0; k < 4; ++k) {
            const double h = plotH * levels[i].starShare[static_cast<std::size_t>(k)];
            yy -= h;
            if (h <= 0) continue;
            s << "<rect x=\"" << x0 << "\" y=\"" << yy << "\" width=\"" << bar << "\" height=\""
              << h << "\" fill=\"" << kStarColours[k] << "\"><title>level "
              << levels[i].targets.level << ": "
              << Percent(levels[i].starShare[static_cast<std::size_t>(k)]) << " % with " << k
              << (k == 1 ? " star" : " stars") << "</title></rect>\n";
        }
        if (i % step == 0 || i + 1 == levels.size())
            s << "<text x=\"" << x0 + bar / 2 << "\" y=\"" << H - bottom + 16
              << "\" font-size=\"11\" text-anchor=\"middle\" fill=\"#444\">"
              << levels[i].targets.level << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// One level's scores as a histogram, with the three star scores marked.
std::string ScoresSvg(const LevelFigures& f) {
    const double W = 260, H = 150, left = 10, right = 10, top = 22, bottom = 44;
    const double plotW = W - left - right, plotH = H - top - bottom;
    const int maxScore = f.scores.empty() ? 0 : f.scores.back();
    const double span =
        std::max<double>({1.0, static_cast<double>(maxScore), f.targets.thresholds[2] * 1.15});
    constexpr int bins = 26;
    std::array<int, bins> count{};
    for (int v : f.scores)
        count[static_cast<std::size_t>(std::min(bins - 1, static_cast<int>(v / span * bins)))] += 1;
    const int highest = std::max(1, *std::max_element(count.begin(), count.end()));
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H << "\">\n";
    s << "<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H
      << "\" fill=\"#ffffff\" stroke=\"#ddd\"/>\n";
    s << "<text x=\"" << left << "\" y=\"15\" font-size=\"12\" fill=\"#222\">level "
      << f.targets.level << ": " << Percent(f.winRate) << " % won, median " << f.scoreMedian
      << "</text>\n";
    const double bw = plotW / bins;
    for (int b = 0; b < bins; ++b) {
        if (count[static_cast<std::size_t>(b)] == 0) continue;
        const double h = plotH * count[static_cast<std::size_t>(b)] / highest;
        s << "<rect x=\"" << left + bw * b << "\" y=\"" << top + plotH - h << "\" width=\""
          << std::max(1.0, bw - 1) << "\" height=\"" << h << "\" fill=\"#7aa6e8\"/>\n";
    }
    const double axis = top + plotH;
    s << "<line x1=\"" << left << "\" y1=\"" << axis << "\" x2=\"" << W - right << "\" y2=\""
      << axis << "\" stroke=\"#888\"/>\n";
    s << "<text x=\"" << left << "\" y=\"" << axis + 11
      << "\" font-size=\"9\" fill=\"#666\">0</text><text x=\"" << W - right << "\" y=\""
      << axis + 11 << "\" font-size=\"9\" text-anchor=\"end\" fill=\"#666\">"
      << static_cast<int>(span) << "</text>\n";
    // One row of labels per star, so that close star scores stay readable.
    for (int k = 0; k < 3; ++k) {
        const int score = f.targets.thresholds[static_cast<std::size_t>(k)];
        const double xx = left + plotW * score / span;
        const double labelY = axis + 11 + 10 * k;
        s << "<line x1=\"" << xx << "\" y1=\"" << top - 2 << "\" x2=\"" << xx << "\" y2=\""
          << labelY - 8 << "\" stroke=\"" << kStarColours[k + 1] << "\" stroke-width=\"2\"><title>"
          << k + 1 << (k == 0 ? " star" : " stars") << ": " << score << "</title></line>\n";
        s << "<text x=\"" << xx + 2 << "\" y=\"" << labelY << "\" font-size=\"9\" fill=\"#333\">"
          << k + 1 << "\u2605 " << score << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {
    {"level", 5},    {"games", 6},  {"win%", 6},       {"0*%", 6},          {"1*%", 6},
    {"2*%", 6},      {"3*%", 6},    {"score p10", 10}, {"median", 7},       {"p90", 7},
    {"left@win", 9}, {"best5%", 7}, {"stuck", 6},      {"frames/game", 12}, {"games/s/core", 13},
};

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
            std::to_string(f.stuck + f.crashed + f.broken),
            Format("%.0f", f.framesPerGame),
            Format("%.1f", f.gamesPerSecond)};
}

}  // namespace

void WriteTable(std::ostream& out, const Summary& summary) {
    std::string line;
    for (const Column& c : kColumns) {
        std::string t = c.title;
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
    out.flush();
}

std::string ToHtml(const Summary& summary, const Summary* against) {
    (void)against;
    std::ostringstream s;
    const SimulationRequest& r = summary.request;
    s << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>match3 difficulty report</title>\n<style>\n"
         "body{font-family:sans-serif;margin:24px;color:#222;background:#f6f7f9}\n"
         "h1{font-size:22px}h2{font-size:17px;margin-top:28px}\n"
         "table{border-collapse:collapse;background:#fff;font-size:13px}\n"
         "th,td{border:1px solid #ddd;padding:3px 7px;text-align:right}\n"
         "th{background:#eef1f5}\n.grid{display:flex;flex-wrap:wrap;gap:8px}\n"
         "p.note{color:#555;font-size:13px}\n</style>\n</head>\n<body>\n";
    s << "<h1>Difficulty report</h1>\n<p class=\"note\">" << r.games << " games per level, policy "
      << Escape(BotPolicyName(r.bot.policy));
    if (r.bot.policy == BotPolicy::player) s << " (temperature " << r.bot.temperature << ")";
    s << ", seed " << r.seed << "; " << summary.games.size() << " games in "
      << Format("%.1f", summary.wallSeconds) << " s on " << summary.jobs << " workers.</p>\n";
    s << "<h2>Win rate per level</h2>\n" << CurveSvg(summary.levels);
    s << "<h2>Stars per level</h2>\n" << StarsSvg(summary.levels);
    s << "<h2>Score distribution per level, with the three star scores</h2>\n<div "
         "class=\"grid\">\n";
    for (const LevelFigures& f : summary.levels) s << ScoresSvg(f);
    s << "</div>\n<h2>Figures</h2>\n<table>\n<tr>";
    for (const Column& c : kColumns) s << "<th>" << Escape(c.title) << "</th>";
    s << "</tr>\n";
    for (const LevelFigures& f : summary.levels) {
        s << "<tr>";
        for (const std::string& cell : Row(f)) s << "<td>" << Escape(cell) << "</td>";
        s << "</tr>\n";
    }
    s << "</table>\n<p class=\"note\">left@win: median moves left at a win; best5%: mean moves "
         "left over the best 5 % of games (a loss counts as 0).</p>\n</body>\n</html>\n";
    return s.str();
}

bool CanWrite(const std::string& path) {
    if (path.empty()) return true;
    std::filesystem::path p(path);
    std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) && !std::filesystem::is_directory(p, ec);
}

bool WriteFile(const std::string& path, const std::string& text, std::ostream& err) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << text;
    if (!f) {
        err << "match3: could not write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace sim
