/*
 * Runs the aim of each goal the level has over the same list of moves, and reads the weights of
 * those aims from text. The emptied cells are worked out once and shared, with entry i belonging
 * to move i, so the list must not be reordered between the aims.
 */
#include "bot/GoalAims.h"

#include <charconv>

#include "board/LevelProfile.h"

namespace {

// Points into `w` itself, so writing through the result changes that struct; null for an unknown
// name. A name added here belongs in AimWeightNames too, which the error message quotes.
int* Weight(GoalAimWeights& w, std::string_view name) {
    if (name == "drops.cell") return &w.drops.perCell;
    if (name == "drops.out") return &w.drops.out;
    if (name == "jelly") return &w.jelly.perCoat;
    if (name == "crates") return &w.crates.perLayer;
    if (name == "crates.last") return &w.crates.last;
    if (name == "orders") return &w.orders.perChip;
    if (name == "moss") return &w.moss.perCell;
    if (name == "moss.stop") return &w.moss.stop;
    return nullptr;
}

}  // namespace

void AimAtGoals(std::vector<Move>& moves, const GoalAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || moves.empty()) return;
    const bool drops = level->HasGoal("drops"), jelly = level->HasGoal("jelly"),
               crates = level->HasGoal("crates"), orders = level->HasGoal("collect"),
               moss = level->HasGoal("clear");
    // Leaves before the emptied cells are worked out, as no aim would use them.
    if (!drops && !jelly && !crates && !orders && !moss) return;
    const std::vector<CellSet> emptied = CellsEmptiedByEach(moves);
    if (drops) AimAtDrops(moves, emptied, weights.drops);
    if (jelly) AimAtJelly(moves, emptied, weights.jelly);
    if (crates) AimAtCrates(moves, emptied, weights.crates);
    if (orders) AimAtOrders(moves, emptied, weights.orders);
    if (moss) AimAtMoss(moves, emptied, weights.moss);
}

std::string AimWeightNames() {
    return "drops.cell, drops.out, jelly, crates, crates.last, orders, moss, moss.stop";
}

bool ParseAimWeights(std::string_view text, GoalAimWeights& weights, std::string& error) {
    // Items are written to a copy, so a bad one leaves the caller's weights untouched even when
    // earlier items were good. Weights not named keep their values, and a name given twice takes
    // the later one.
    GoalAimWeights read = weights;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // Empty text changes nothing and succeeds. One comma at the end is accepted, since nothing
        // is left to read after it, but an empty item before another, as in ",jelly=5", is an
        // error.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t eq = item.find('=');
        int* weight = eq == std::string_view::npos ? nullptr : Weight(read, item.substr(0, eq));
        if (!weight) {
            error = "\"" + std::string(item) + "\" is not NAME=WEIGHT with NAME one of " +
                    AimWeightNames();
            return false;
        }
        const std::string_view number = item.substr(eq + 1);
        // from_chars stops at the first character that is no digit, so the end must be checked
        // too: "8x" reads 8 but stops short. An empty number or one too large for int fails
        // through `ec`.
        int value = -1;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec != std::errc{} || end != number.data() + number.size() || value < 0 ||
            value > 1000) {
            error = "\"" + std::string(item) + "\": the weight is a whole number from 0 to 1000";
            return false;
        }
        *weight = value;
    }
    weights = read;
    return true;
}
