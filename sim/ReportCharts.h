#pragma once
// The pictures of the difficulty report, as inline SVG: the win rate per
// level with its interval, the episodes and the target curve; the stars per
// level; a level's score histogram; a level's board in small squares.

#include <optional>
#include <string>
#include <vector>

#include "sim/Statistics.h"
#include "sim/TargetCurve.h"

namespace sim::chart {

std::string Format(const char* format, double a);
// A share as a percentage with one decimal, without the sign.
std::string Percent(double share);
std::string Escape(const std::string& s);

// `before`: the same levels in another run, drawn under this one.
std::string WinRateSvg(const std::vector<LevelFigures>& levels,
                       const std::optional<TargetCurve>& curve,
                       const std::vector<LevelFigures>* before);
std::string StarsSvg(const std::vector<LevelFigures>& levels);
std::string ScoresSvg(const LevelFigures& f);
std::string BoardSvg(const LevelTargets& level);

}  // namespace sim::chart
