// How the bot picks among the moves the search offers, by policy.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bot/BotPolicy.h"
#include "engine/Random.h"

namespace {

BotSettings Settings(BotPolicy policy, float temperature) {
    BotSettings s;
    s.policy = policy;
    s.temperature = temperature;
    return s;
}

// A move's index equals its rating's place in the list: {6, 9} gives move 1 rated 9, from (1, 0)
// to (2, 0).
std::vector<Move> Rated(const std::vector<int>& ratings) {
    std::vector<Move> moves;
    for (int r : ratings) {
        Move m;
        m.from = {static_cast<int>(moves.size()), 0};
        m.to = m.from + int2{1, 0};
        m.potencial = r;
        moves.push_back(m);
    }
    return moves;
}

// How often each move is picked out of `draws`.
std::map<int, int> Picks(const std::vector<Move>& moves, BotSettings s, int draws) {
    engine::RandomStream random(11);
    std::map<int, int> out;
    // A move that is never picked gets no entry in the map, so callers must check for it before
    // reading its count.
    for (int i = 0; i < draws; ++i) out[ChooseMove(moves, s, random)] += 1;
    return out;
}

TEST(BotPolicy, NamesReadBackAndAnUnknownOneIsRefused) {
    for (BotPolicy p : {BotPolicy::greedy, BotPolicy::random, BotPolicy::player})
        EXPECT_EQ(ParseBotPolicy(BotPolicyName(p)), p);
    // Parsing is exact: unknown, empty and differently capitalised names all yield no policy.
    EXPECT_FALSE(ParseBotPolicy("smart"));
    EXPECT_FALSE(ParseBotPolicy(""));
    EXPECT_FALSE(ParseBotPolicy("Greedy"));
}

// The result is otherwise an index into the moves, so -1 marks that there was none to choose.
TEST(BotPolicy, NoMovesNoChoiceWhateverThePolicy) {
    engine::RandomStream random(1);
    for (BotPolicy p : {BotPolicy::greedy, BotPolicy::random, BotPolicy::player})
        EXPECT_EQ(ChooseMove({}, Settings(p, 2.0f), random), -1);
}

// Moves 1 and 3 tie at 9 and the earlier wins. A second stream with the same seed shows that
// nothing was drawn: both still give the same next number.
TEST(BotPolicy, GreedyTakesTheFirstBestRatedMoveAndDrawsNothing) {
    engine::RandomStream random(5), untouched(5);
    EXPECT_EQ(ChooseMove(Rated({6, 9, 3, 9}), Settings(BotPolicy::greedy, 2.0f), random), 1);
    EXPECT_EQ(random.Next(), untouched.Next());
}

// 4000 draws over four moves give about 1000 each; the move rated 100 must gain nothing from its
// rating.
TEST(BotPolicy, RandomPicksEveryMoveAboutEquallyOften) {
    const auto picks = Picks(Rated({6, 100, 6, 6}), Settings(BotPolicy::random, 2.0f), 4000);
    ASSERT_EQ(picks.size(), 4u);
    for (auto [index, n] : picks) EXPECT_NEAR(n, 1000, 150) << "move " << index;
}

TEST(BotPolicy, PlayerFavoursStrongMovesByItsTemperature) {
    // Ratings 6 and 8 at temperature 2: the stronger move is e times as likely.
    struct Case {
        float temperature;
        double strongShare;  // expected share of the 8
    };
    const std::vector<Move> moves = Rated({6, 8});
    // The odds are exp(rating gap / temperature). A gap of 2 at temperature 2 gives e to 1, a
    // share of about 0.73; at 0.05 it is exp(40) to 1, and at 1000 nearly even.
    for (Case c : {Case{2.0f, 2.71828 / 3.71828}, Case{0.05f, 1.0}, Case{1000.0f, 0.5}}) {
        const auto picks = Picks(moves, Settings(BotPolicy::player, c.temperature), 4000);
        const double share = picks.count(1) ? picks.at(1) / 4000.0 : 0.0;
        EXPECT_NEAR(share, c.strongShare, 0.03) << "temperature " << c.temperature;
    }
}

TEST(BotPolicy, PlayerRatingsFarApartStillPickTheBestAndNeverOverflow) {
    // A bomb mix rates 100 more than a plain line: exp() of the raw rating would overflow.
    const auto picks = Picks(Rated({6, 6000, 7}), Settings(BotPolicy::player, 2.0f), 200);
    // A gap of 5993 at temperature 2 leaves the others practically no chance, so all 200 draws
    // must be move 1.
    EXPECT_EQ(picks.at(1), 200);
}

// Picks seeds a new stream with 11 on each call, so both tallies must match exactly.
TEST(BotPolicy, TheSameStreamGivesTheSameChoices) {
    const std::vector<Move> moves = Rated({6, 7, 8, 6, 9, 6});
    EXPECT_EQ(Picks(moves, Settings(BotPolicy::player, 2.0f), 300),
              Picks(moves, Settings(BotPolicy::player, 2.0f), 300));
}

}  // namespace
