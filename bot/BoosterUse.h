#pragma once
// When the bot uses a booster, if it is let (`--boosters`): each game it
// holds one of each (kBotBoosters) and uses them by three plain rules, near
// the end of a level when a goal is close:
//   - the hammer, with two moves or fewer left on a crates level: on the
//     crate with the fewest layers left (on a moss level: on a cell of moss);
//   - the free swap, with two moves or fewer left on a drops level: a drop
//     traded with the chip under it, a cell nearer its exit;
//   - the five extra moves, on the lost page of a level lost within reach:
//     a quarter of the first star's score short or less, and at most three
//     crates, one drop, three coats of jelly, six ordered chips and three
//     cells of moss left.

#include <array>
#include <optional>

#include "board/Side.h"
#include "board/int2.h"
#include "map/Booster.h"

struct LevelProfile;
struct LevelResult;
class SessionAssistant;

constexpr std::array<int, 3> kBotBoosters{1, 1, 1};

// A booster used on the board: the cell touched and, for the free swap, the
// side the chip is dragged to.
struct BoosterPlan {
    Booster booster = Booster::Hammer;
    int2 cell;
    Side direction = Side::Bottom;
};

// The hammer or the free swap the rules ask for now, if the session may use it.
std::optional<BoosterPlan> PlanBoardBooster(const SessionAssistant& session,
                                            const LevelProfile& level);
// Whether a lost level is within reach of its goals.
bool LostWithinReach(const LevelResult& result, const LevelProfile& level);
