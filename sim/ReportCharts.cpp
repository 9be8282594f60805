/*
 * Builds each picture as one string of SVG text. A chart function works out its plot area from
 * fixed sizes and margins, opens the image with Open, appends shapes and Text labels to a string
 * stream, then closes the tag itself. Whatever is written later is painted over what came before,
 * so the order of the blocks is the layering. SVG's y grows downwards, so larger values are drawn
 * by subtracting from the bottom of the plot. The functions share nothing that changes, just the
 * star colours and the small helpers for escaping, formatting and axis steps.
 */
#include "sim/ReportCharts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace sim::chart {

namespace {

// The index is the number of stars, 0 to 3. ScoresSvg adds 1 to its index because the thresholds
// begin at one star.
const char* kStarColours[4] = {"#b8bcc6", "#f2c14e", "#e8873a", "#c0392b"};

// Leaves the svg element open, so the caller has to append the closing tag. The view box equals
// the size, which makes one unit of a coordinate one pixel at natural size. The label lands inside
// a quoted attribute and is escaped for that reason.
std::string Open(double w, double h, const std::string& label) {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << " " << h << "\" role=\"img\" aria-label=\"" << Escape(label)
      << "\">\n";
    return s.str();
}

// `y` is the baseline of the letters, not their middle, so callers add 3 or 4 to centre a label on
// a line. `anchor` says which end of the text sits at `x`. The text is escaped, but `anchor` and
// `fill` go in as they are and must be plain attribute values.
std::string Text(double x, double y, const std::string& text, int size = 12,
                 const char* anchor = "start", const char* fill = "#444") {
    std::ostringstream s;
    s << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size << "\" text-anchor=\""
      << anchor << "\" fill=\"" << fill << "\">" << Escape(text) << "</text>\n";
    return s.str();
}

// A round step of about a fifth of `span`: 1, 2 or 5 times a power of ten.
double NiceStep(double span) {
    // The floor of 1 keeps log10 away from zero and makes every step a whole number. For a span of
    // 1150, raw is 230 and power 100; 100 and 200 are too small, so the step is 500.
    const double raw = std::max(1.0, span / 5);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    // Reached when raw lies above 5 times the power: 700 has the power 100, 500 is too small, so
    // the step is 1000.
    return 10 * power;
}

}  // namespace

// `format` must take exactly one double. A result longer than 63 characters is cut off, not
// written past the buffer.
std::string Format(const char* format, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// Takes a fraction, not a percentage: 0.4567 gives "45.7".
std::string Percent(double share) {
    return Format("%.1f", share * 100.0);
}

// One pass over the input, so the ampersand of an entity just written is not escaped a second
// time. Single quotes stay as they are, which means attributes holding this text must use double
// quotes. Bytes of UTF-8 characters pass through unchanged.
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

// Points of `curve` and `before` are matched by level number, while the horizontal place comes
// from the position in `levels`. The levels should therefore be in ascending order, or the lines
// would run out of sequence and an episode could get several bands.
std::string WinRateSvg(const std::vector<LevelFigures>& levels,
                       const std::optional<TargetCurve>& curve,
                       const std::vector<LevelFigures>* before) {
    const double W = 1100, H = 380, left = 60, right = 20, top = 44, bottom = 50;
    const double plotW = W - left - right, plotH = H - top - bottom;
    const std::size_t n = levels.size();
    // Levels are spaced evenly by position, so a gap in the numbers does not show. Three levels
    // land at 60, 570 and 1080. A single level goes to the middle, which also avoids dividing by n
    // - 1 = 0.
    auto x = [&](std::size_t i) {
        return n <= 1 ? left + plotW / 2
                      : left + plotW * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    // Turns the share upside down for SVG: 1 is at 44, the top of the plot, and 0 at 330, its
    // bottom.
    auto y = [&](double share) { return top + plotH * (1.0 - share); };
    std::ostringstream s;
    s << Open(W, H, "win rate per level");
    s << "<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H << "\" fill=\"#ffffff\"/>\n";
    // Episodes: a shaded band every other one, a line and a name where one starts.
    const int perEpisode = curve ? curve->levelsPerEpisode : 15;
    // Half the distance between two levels, so that a band ends midway between the last level of
    // one episode and the first of the next. With a single level it covers the whole plot.
    const double half = n > 1 ? plotW / static_cast<double>(n - 1) / 2 : plotW / 2;
    for (std::size_t i = 0; i < n;) {
        // Level numbers start at 1, hence the subtraction: with 15 per episode, levels 1 to 15
        // give 0 and level 16 gives 1, labelled "episode 2".
        const int episode = (levels[i].targets.level - 1) / perEpisode;
        std::size_t j = i;
        while (j + 1 < n && (levels[j + 1].targets.level - 1) / perEpisode == episode) ++j;
        // The outermost levels sit on the plot's edges, so half a step beyond them would reach
        // into the margins without these bounds.
        const double x0 = std::max(left, x(i) - half), x1 = std::min(W - right, x(j) + half);
        if (episode % 2 == 1)
            s << "<rect x=\"" << x0 << "\" y=\"" << top << "\" width=\"" << x1 - x0
              << "\" height=\"" << plotH << "\" fill=\"#f3f5f9\"/>\n";
        // The first band begins at the edge of the plot, where no episode ends, so it gets no
        // dividing line.
        if (i > 0)
            s << "<line x1=\"" << x0 << "\" y1=\"" << top - 14 << "\" x2=\"" << x0 << "\" y2=\""
              << top + plotH << "\" stroke=\"#9aa3b5\"/>\n";
        s << Text((x0 + x1) / 2, top - 4, "episode " + std::to_string(episode + 1), 11, "middle",
                  "#667");
        // `j` is the last level of this episode, so the next round starts with the following one
        // and no level is visited twice.
        i = j + 1;
    }
    // Drawn after the bands, which would otherwise cover the grid lines.
    for (int p = 0; p <= 100; p += 25) {
        const double yy = y(p / 100.0);
        s << "<line x1=\"" << left << "\" y1=\"" << yy << "\" x2=\"" << W - right << "\" y2=\""
          << yy << "\" stroke=\"#e2e5ea\"/>\n";
        s << Text(left - 8, yy + 4, std::to_string(p) + " %", 12, "end");
    }
    // With more than 40 levels every fifth position is labelled, and the last one too, so that the
    // end of the range can be read.
    const std::size_t step = n > 40 ? 5 : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (i % step == 0 || i + 1 == n)
            s << Text(x(i), H - bottom + 18, std::to_string(levels[i].targets.level), 12, "middle");
    s << Text(left + plotW / 2, H - 8, "level", 13, "middle", "#222");
    // The 90 % interval: a band, and a bar at each level.
    s << "<polygon fill=\"#2a6fdb\" fill-opacity=\"0.14\" stroke=\"none\" points=\"";
    // The outline runs along the upper bounds from left to right and returns along the lower
    // bounds, so that it encloses the band without crossing itself.
    for (std::size_t i = 0; i < n; ++i) s << x(i) << "," << y(levels[i].winRateHigh) << " ";
    // The test comes before the decrement, so the body sees n - 1 down to 0, and an empty list is
    // skipped although the index is unsigned.
    for (std::size_t i = n; i-- > 0;) s << x(i) << "," << y(levels[i].winRateLow) << " ";
    s << "\"/>\n";
    for (std::size_t i = 0; i < n; ++i)
        s << "<line x1=\"" << x(i) << "\" y1=\"" << y(levels[i].winRateHigh) << "\" x2=\"" << x(i)
          << "\" y2=\"" << y(levels[i].winRateLow)
          << "\" stroke=\"#2a6fdb\" stroke-opacity=\"0.55\" stroke-width=\"1.5\"/>\n";
    if (curve) {
        s << "<polyline fill=\"none\" stroke=\"#e8873a\" stroke-width=\"2\" "
             "stroke-dasharray=\"6 4\" points=\"";
        // A level without a target adds no point, and the line runs straight between its
        // neighbours that have one.
        for (std::size_t i = 0; i < n; ++i)
            if (auto t = curve->For(levels[i].targets.level)) s << x(i) << "," << y(*t) << " ";
        s << "\"/>\n";
    }
    if (before) {
        // Looks up the other run by level number, because the two runs may hold different levels.
        // Those missing there get neither a point nor a dot.
        std::map<int, double> was;
        for (const LevelFigures& f : *before) was[f.targets.level] = f.winRate;
        s << "<polyline fill=\"none\" stroke=\"#8a8f99\" stroke-width=\"1.5\" points=\"";
        for (std::size_t i = 0; i < n; ++i)
            if (auto it = was.find(levels[i].targets.level); it != was.end())
                s << x(i) << "," << y(it->second) << " ";
        s << "\"/>\n";
        // A second loop, because the points above are all inside one attribute and no circle can
        // be written until that element is closed.
        for (std::size_t i = 0; i < n; ++i)
            if (auto it = was.find(levels[i].targets.level); it != was.end())
                s << "<circle cx=\"" << x(i) << "\" cy=\"" << y(it->second)
                  << "\" r=\"2.5\" fill=\"#8a8f99\"><title>level " << levels[i].targets.level
                  << " before: " << Percent(it->second) << " % won</title></circle>\n";
    }
    // This run's line and dots come last, so they stay visible where they meet the target or the
    // other run.
    s << "<polyline fill=\"none\" stroke=\"#2a6fdb\" stroke-width=\"2.5\" points=\"";
    for (std::size_t i = 0; i < n; ++i) s << x(i) << "," << y(levels[i].winRate) << " ";
    s << "\"/>\n";
    for (std::size_t i = 0; i < n; ++i)
        s << "<circle cx=\"" << x(i) << "\" cy=\"" << y(levels[i].winRate)
          << "\" r=\"3.5\" fill=\"#2a6fdb\"><title>level " << levels[i].targets.level << ": "
          << Percent(levels[i].winRate) << " % won (90 %: " << Percent(levels[i].winRateLow)
          << " to " << Percent(levels[i].winRateHigh) << " %)</title></circle>\n";
    // The key, top right.
    double kx = W - right - 520;
    // Draws one entry and moves `kx` past it. The width of the text is not known here, so 7 units
    // a character stand in for it: "win rate" takes 30 + 56 = 86. An empty dash pattern gives a
    // solid line.
    auto key = [&](const char* colour, const char* dash, const std::string& label) {
        s << "<line x1=\"" << kx << "\" y1=\"12\" x2=\"" << kx + 22 << "\" y2=\"12\" stroke=\""
          << colour << "\" stroke-width=\"2.5\" stroke-dasharray=\"" << dash << "\"/>\n"
          << Text(kx + 27, 16, label, 12, "start", "#222");
        kx += 30 + 7.0 * static_cast<double>(label.size());
    };
    key("#2a6fdb", "", "win rate");
    s << "<rect x=\"" << kx
      << "\" y=\"5\" width=\"22\" height=\"14\" fill=\"#2a6fdb\" "
         "fill-opacity=\"0.14\"/>\n"
      << Text(kx + 27, 16, "90 % interval", 12, "start", "#222");
    // The interval's entry is a filled box written without `key`, so its width has to be added by
    // hand. Entries that follow close up when there is no target.
    kx += 125;
    if (curve) key("#e8873a", "6 4", "target");
    if (before) key("#8a8f99", "", "before");
    s << "</svg>\n";
    return s.str();
}

// Stacks the four star shares of a level into one bar, no stars at the bottom and three at the
// top. The bar fills the plot when the shares add up to 1.
std::string StarsSvg(const std::vector<LevelFigures>& levels) {
    const double W = 1100, H = 300, left = 60, right = 20, top = 30, bottom = 40;
    const double plotW = W - left - right, plotH = H - top - bottom;
    // At least 1, so that an empty list does not divide by zero below.
    const double n = std::max<double>(1, static_cast<double>(levels.size()));
    // A fifth of the slot is left as a gap. A hundred levels give slots of 10.2 and bars of 8.16;
    // the lower bound matters beyond 816 levels, where bars would get thinner than one unit.
    const double slot = plotW / n, bar = std::max(1.0, slot * 0.8);
    std::ostringstream s;
    s << Open(W, H, "stars per level");
    s << "<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H << "\" fill=\"#ffffff\"/>\n";
    for (int k = 0; k < 4; ++k)
        s << "<rect x=\"" << left + k * 90 << "\" y=\"6\" width=\"14\" height=\"14\" fill=\""
          << kStarColours[k] << "\"/>"
          << Text(left + k * 90 + 20, 18, std::to_string(k) + (k == 1 ? " star" : " stars"), 12,
                  "start", "#222");
    for (int p = 0; p <= 100; p += 50)
        s << Text(left - 8, top + plotH * (1 - p / 100.0) + 4, std::to_string(p) + " %", 12, "end");
    const std::size_t step = levels.size() > 40 ? 5 : 1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double x0 = left + slot * static_cast<double>(i) + (slot - bar) / 2;
        double yy = top + plotH;
        for (int k = 0; k < 4; ++k) {
            const double h = plotH * levels[i].starShare[static_cast<std::size_t>(k)];
            // SVG places a rectangle by its top edge, so the position moves up before drawing.
            // With 40 % and 30 % as the first two shares, the tops are at 168 and 99, from a base
            // of 260.
            yy -= h;
            if (h <= 0) continue;
            s << "<rect x=\"" << x0 << "\" y=\"" << yy << "\" width=\"" << bar << "\" height=\""
              << h << "\" fill=\"" << kStarColours[k] << "\"><title>level "
              << levels[i].targets.level << ": "
              << Percent(levels[i].starShare[static_cast<std::size_t>(k)]) << " % with " << k
              << (k == 1 ? " star" : " stars") << "</title></rect>\n";
        }
        if (i % step == 0 || i + 1 == levels.size())
            s << Text(x0 + bar / 2, H - bottom + 16, std::to_string(levels[i].targets.level), 11,
                      "middle");
    }
    s << "</svg>\n";
    return s.str();
}

// Sorts a level's scores into 20 bars and marks the three star scores over them. `f.scores` should
// be in ascending order, as its last entry is taken for the highest.
std::string ScoresSvg(const LevelFigures& f) {
    const double W = 340, H = 190, left = 36, right = 12, top = 14, bottom = 62;
    const double plotW = W - left - right, plotH = H - top - bottom;
    const int maxScore = f.scores.empty() ? 0 : f.scores.back();
    // Wide enough for the highest score and for 15 % beyond the three-star score, so that its mark
    // stays inside the plot. With 900 as the highest score and 1000 for three stars the span is
    // 1150. The 1.0 prevents a division by zero.
    const double span =
        std::max<double>({1.0, static_cast<double>(maxScore), f.targets.thresholds[2] * 1.15});
    constexpr int bins = 20;
    std::array<int, bins> count{};
    // A score of 900 in a span of 1150 gives 15.65 and goes to bar 15. A score equal to the span
    // would give 20, one past the end, so it is kept in the last bar.
    for (int v : f.scores)
        count[static_cast<std::size_t>(std::min(bins - 1, static_cast<int>(v / span * bins)))] += 1;
    // At least 1, because the heights below are divided by it even when no game was played.
    const int highest = std::max(1, *std::max_element(count.begin(), count.end()));
    std::ostringstream s;
    s << Open(W, H, "level " + std::to_string(f.targets.level) + " scores");
    s << "<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H << "\" fill=\"#ffffff\"/>\n";
    const double axis = top + plotH;
    // The count axis: games per bar.
    for (int c : {0, (highest + 1) / 2, highest}) {
        // Lines at none, half and all of the highest bar, the half rounded up: for 7 games they
        // are at 0, 4 and 7.
        const double yy = axis - plotH * c / highest;
        s << "<line x1=\"" << left - 3 << "\" y1=\"" << yy << "\" x2=\"" << W - right << "\" y2=\""
          << yy << "\" stroke=\"" << (c == 0 ? "#888" : "#eee") << "\"/>\n";
        s << Text(left - 5, yy + 3, std::to_string(c), 9, "end", "#666");
    }
    s << "<text x=\"10\" y=\"" << top + plotH / 2 << "\" font-size=\"9\" fill=\"#666\" "
      << "text-anchor=\"middle\" transform=\"rotate(-90 10 " << top + plotH / 2
      << ")\">games</text>\n";
    const double bw = plotW / bins;
    for (int b = 0; b < bins; ++b) {
        const int c = count[static_cast<std::size_t>(b)];
        // An empty bar would still get a "0" above the axis, so it is left out entirely.
        if (c == 0) continue;
        const double h = plotH * c / highest;
        const double x0 = left + bw * b;
        // Bars are one unit narrower than their slot to keep them apart. The range in the tooltip
        // is cut to whole numbers: bar 15 of a span of 1150 reads 862 to 920.
        s << "<rect x=\"" << x0 << "\" y=\"" << axis - h << "\" width=\"" << std::max(1.0, bw - 1)
          << "\" height=\"" << h << "\" fill=\"#7aa6e8\"><title>" << c << " games scored "
          << static_cast<int>(span * b / bins) << " to " << static_cast<int>(span * (b + 1) / bins)
          << "</title></rect>\n";
        s << Text(x0 + bw / 2, axis - h - 2, std::to_string(c), 8, "middle", "#335");
    }
    // The score axis, in round steps.
    const double tick = NiceStep(span);
    for (double v = 0; v <= span; v += tick) {
        const double xx = left + plotW * v / span;
        s << "<line x1=\"" << xx << "\" y1=\"" << axis << "\" x2=\"" << xx << "\" y2=\"" << axis + 3
          << "\" stroke=\"#888\"/>\n";
        s << Text(xx, axis + 12, std::to_string(static_cast<long long>(v)), 9, "middle", "#666");
    }
    s << Text(W - right, axis + 23, "score", 9, "end", "#666");
    // One row of labels per star, so that close star scores stay readable.
    for (int k = 0; k < 3; ++k) {
        const int score = f.targets.thresholds[static_cast<std::size_t>(k)];
        const double xx = left + plotW * score / span;
        // The rows are 9 units apart, at 161, 170 and 179, and each mark reaches down to just
        // above its own label.
        const double labelY = axis + 33 + 9 * k;
        s << "<line x1=\"" << xx << "\" y1=\"" << top << "\" x2=\"" << xx << "\" y2=\""
          << labelY - 7 << "\" stroke=\"" << kStarColours[k + 1] << "\" stroke-width=\"2\"><title>"
          << k + 1 << (k == 0 ? " star" : " stars") << ": " << score << "</title></line>\n";
        // The label starts at 290 at the latest, so that a mark near the right edge does not push
        // its text out of the picture.
        s << Text(std::min(xx + 2, W - 50), labelY,
                  std::to_string(k + 1) + "\u2605 " + std::to_string(score), 9, "start", "#333");
    }
    s << "</svg>\n";
    return s.str();
}

// Rows may differ in length: the longest sets the width, and shorter ones leave their right end
// blank.
std::string BoardSvg(const LevelTargets& level) {
    const std::size_t rows = level.board.size();
    std::size_t cols = 0;
    for (const std::string& r : level.board) cols = std::max(cols, r.size());
    // The longer side has to fit into 108 units, with cells of 10 at most: 12 rows make them 9.
    // The inner 1 covers an empty board, which would divide by zero.
    const double cell =
        std::min(10.0, 108.0 / static_cast<double>(std::max<std::size_t>(1, std::max(rows, cols))));
    const double W = cell * static_cast<double>(cols) + 4, H = cell * static_cast<double>(rows) + 4;
    std::ostringstream s;
    s << Open(W, H, "level " + std::to_string(level.level) + " board");
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < level.board[y].size(); ++x) {
            // Characters without a colour draw nothing, and no background is painted, so the page
            // shows through there.
            const char c = level.board[y][x];
            const char* fill = c == '#'   ? "#9b6a3c"
                               : c == 'm' ? "#5fa834"
                               : c == '^' ? "#a9c1e6"
                               : c == 'e' ? "#5cb85c"
                               : c == '*' ? "#e3a53a"
                               : c == 'o' ? "#d9dee8"
                                          : nullptr;
            if (!fill) continue;
            s << "<rect x=\"" << 2 + cell * static_cast<double>(x) << "\" y=\""
              << 2 + cell * static_cast<double>(y) << "\" width=\"" << cell - 1 << "\" height=\""
              << cell - 1 << "\" fill=\"" << fill << "\"/>\n";
        }
    s << "</svg>\n";
    return s.str();
}

}  // namespace sim::chart
