/*
 * Counts obstacles, moss and jelly in a level's starting slots and puts goals into English.
 * Sentence and Left each gather phrases in a fixed order, use Count for singular or plural, and
 * let Join punctuate the list. The functions keep no state, and the three counters need the
 * level's `slots` to be set.
 */
#include "ui/GoalText.h"

#include <algorithm>
#include <vector>

#include "board/LevelProfile.h"
#include "chips/Chip.h"

namespace goaltext {

namespace {

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // With three parts, the second is preceded by a comma and the last by "and"; with two,
        // only "and" is used.
        if (i > 0) s += i + 1 == parts.size() ? " and " : ", ";
        s += parts[i];
    }
    return s;
}

}  // namespace

int CrateCount(const LevelProfile& level) {
    return static_cast<int>(std::count_if(level.slots->begin(), level.slots->end(),
                                          [](const SlotSettings& s) { return s.HasCrate(); }));
}

int MossCount(const LevelProfile& level) {
    return static_cast<int>(std::count_if(level.slots->begin(), level.slots->end(),
                                          [](const SlotSettings& s) { return s.HasMoss(); }));
}

int JellyCount(const LevelProfile& level) {
    // Adds up coats, not cells: slots with jelly 2, 0 and 1 give 3.
    int coats = 0;
    for (const SlotSettings& s : *level.slots) coats += s.jelly;
    return coats;
}

std::string Sentence(const LevelProfile& level) {
    std::vector<std::string> parts;
    if (level.HasGoal("crates")) {
        const int n = CrateCount(level);
        // A single crate has its own wording, since "break all 1 crate" would read wrong.
        parts.push_back(n == 1 ? "break the crate" : "break all " + Count(n, "crate", "crates"));
    }
    if (level.HasGoal("drops"))
        parts.push_back("bring " + Count(level.targetSugarDropsCount, "drop", "drops") + " down");
    if (level.HasGoal("jelly")) parts.push_back("clear all the jelly");
    if (level.HasGoal("clear")) parts.push_back("clear all the moss");
    if (level.HasGoal("collect")) {
        std::vector<std::string> orders;
        for (const ColourOrder& o : level.orders) {
            std::string colour = Chip::ColorName(o.color);
            colour[0] = static_cast<char>(colour[0] - 'A' + 'a');
            orders.push_back(std::to_string(o.count) + " " + colour);
        }
        parts.push_back("collect " + Join(orders));
    }
    // Added whether or not score is a listed goal, so `parts` has at least one entry and s[0]
    // below exists.
    parts.push_back("reach " + std::to_string(level.firstStarScore) + " points");
    std::string s = Join(parts);
    // The phrases above begin with a lower-case letter, so this shift gives a capital: 'b' becomes
    // 'B'.
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s + ". You have " + Count(level.limit, "move", "moves") + ".";
}

// Counts of zero or less are left out, so Left(0, 0, 1, 3) gives "1 coat of jelly and 3 ordered
// gems left".
std::string Left(int crates, int drops, int jelly, int orders, int moss) {
    std::vector<std::string> parts;
    if (crates > 0) parts.push_back(Count(crates, "crate", "crates"));
    if (drops > 0) parts.push_back(Count(drops, "drop", "drops"));
    if (jelly > 0) parts.push_back(Count(jelly, "coat of jelly", "coats of jelly"));
    if (orders > 0) parts.push_back(Count(orders, "ordered gem", "ordered gems"));
    if (moss > 0) parts.push_back(Count(moss, "cell of moss", "cells of moss"));
    if (parts.empty()) return "";
    return Join(parts) + " left";
}

}  // namespace goaltext
