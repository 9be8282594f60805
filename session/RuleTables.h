#pragma once
// The rule tables set up with the content: which match makes which bomb, the chip
// kinds with their template keys, and which bombs mix.

#include <string>
#include <vector>

#include "board/Pair.h"

// One rule of the combination table. A rule with both lines asked for needs a
// cross, T or L shape.
struct Combinations {
    // Evaluation order; lower first.
    int priority = 0;
    // Kind name of the bomb to create.
    std::string chip;
    bool horizontal = true;
    bool vertical = true;
    // The rule applies to square matches, whatever the other fields say.
    bool square = false;
    int minCount = 4;
    // Line matches only: the longest straight line of the match must hold at
    // least this many chips (0: any length), so a T with a row of five counts
    // as five in a line and an L of five does not.
    int minLine = 0;
};

// One chip kind.
struct ChipInfo {
    std::string name;
    // Key prefix of the kind's templates.
    std::string contentName;
    // true: the key is contentName followed by the colour's name; false: contentName alone.
    bool color = true;
};

// One bomb mix. pair.a names the kind of the target chip, the one that performs
// the operation named by `function`.
struct Mix {
    Pair pair{"", ""};
    std::string function;

    // Without copying the names: the move search asks this for every pair of neighbours.
    bool Compare(const std::string& _a, const std::string& _b) const {
        return (pair.a == _a && pair.b == _b) || (pair.a == _b && pair.b == _a);
    }
    // The first mix of SessionAssistant::main's table for the two kinds, in either order.
    static const Mix* FindMix(const std::string& _a, const std::string& _b);
    static bool ContainsThisMix(const std::string& _a, const std::string& _b) {
        return FindMix(_a, _b) != nullptr;
    }
    // Whether some mix of SessionAssistant::main's table names the kind.
    static bool AnyMixOf(const std::string& kind);
};

struct RuleTables {
    std::vector<Combinations> combinations;
    std::vector<ChipInfo> chipInfos;
    std::vector<Mix> mixes;
};
