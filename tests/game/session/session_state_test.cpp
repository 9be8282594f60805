/*
 * Checks the session manager's bookkeeping and the rule tables it works from. The first tests
 * change the counters and flags of SessionAssistant and read them back, directly or through its
 * methods. The next ones build small tables in memory and hand them to TestWorld, whose manager
 * sorts the combinations and serves the Mix lookups. The last ones go through LoadRuleTables, once
 * with the shipped rules and then with bodies that each break one rule. Mix lookups depend on
 * SessionAssistant::main, so here a TestWorld must be alive before they can find anything.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/TestWorld.h"
#include "session/RuleFile.h"

namespace {

// Each field first gets a value other than the one Reset must leave, so a field that Reset skipped
// would show up.
TEST(SessionState, ResetPreparesANewLevel) {
    TestWorld w;
    w.Board({"RG"});
    SessionAssistant& s = *w.session;
    s.stars = 2;
    s.eventCount = 7;
    s.lastMovementId = 40;
    s.score = 900;
    s.isPlaying = true;
    s.movesCount = 3;
    s.reachedTheTarget = s.outOfLimit = s.targetRoutineIsOver = s.limitationRoutineIsOver = true;
    s.iteraction = false;
    // Set before Reset, which takes the new move count from the level's limit: 3 becomes 20.
    w.level->limit = 20;
    SessionAssistant::Reset();
    EXPECT_EQ(s.stars, 0);
    EXPECT_EQ(s.eventCount, 0);
    EXPECT_EQ(s.lastMovementId, 0);
    EXPECT_EQ(s.score, 0);
    EXPECT_FALSE(s.isPlaying);
    EXPECT_EQ(s.movesCount, 20);
    EXPECT_FALSE(s.reachedTheTarget || s.outOfLimit || s.targetRoutineIsOver ||
                 s.limitationRoutineIsOver);
    EXPECT_TRUE(s.iteraction);
}

TEST(SessionState, MovementStampsCountUpFromOne) {
    TestWorld w;
    w.Board({"R"});
    // Raises the stamp above zero, so the 1 expected below can come only from Reset having cleared
    // it.
    w.session->GetMovementID();
    SessionAssistant::Reset();
    EXPECT_EQ(w.session->GetMovementID(), 1);
    EXPECT_EQ(w.session->GetMovementID(), 2);
    EXPECT_EQ(w.session->lastMovementId, 2);
    w.session->EventCounter();
    EXPECT_EQ(w.session->eventCount, 1);
}

TEST(SessionState, ResourceIsTheShareOfMovesLeft) {
    TestWorld w;
    w.Board({"R"});
    w.level->limit = 20;
    SessionAssistant::Reset();
    EXPECT_EQ(w.session->GetMovesCount(), 20);
    EXPECT_EQ(w.session->GetResource(), 1.0f);
    w.session->movesCount -= 5;
    // 15 of 20 moves are left, and 15 / 20 = 0.75 has an exact float value, so plain equality is
    // enough.
    EXPECT_EQ(w.session->GetResource(), 0.75f);
    w.session->movesCount = 0;
    EXPECT_EQ(w.session->GetResource(), 0.0f);
}

TEST(SessionState, CanIWaitOnlyWhenLiveAndAtRest) {
    TestWorld w;
    w.Board({"RG"});
    // Only Play stands between this refusal and the acceptance below, so a board at rest is not
    // enough: the session must be live.
    EXPECT_FALSE(w.session->CanIWait());
    w.Play();
    EXPECT_TRUE(w.session->CanIWait());
    w.ChipAt(0, 0)->setBusy(true);
    EXPECT_FALSE(w.session->CanIWait());
    w.ChipAt(0, 0)->setBusy(false);
    EXPECT_TRUE(w.session->CanIWait());
}

TEST(SessionState, CombinationsAreSortedByPriorityWhenTheManagerComesIntoBeing) {
    RuleTables rules;
    // Given out of order as 5, 1, 3. The tables go to the TestWorld constructor because the
    // sorting is done when the manager is created.
    rules.combinations = {{5, "CrossBomb"}, {1, "SimpleBomb"}, {3, "CrossBomb"}};
    TestWorld w(rules);
    ASSERT_EQ(w.session->combinations.size(), 3u);
    EXPECT_EQ(w.session->combinations[0].priority, 1);
    EXPECT_EQ(w.session->combinations[1].priority, 3);
    EXPECT_EQ(w.session->combinations[2].priority, 5);
    EXPECT_EQ(w.session->combinations[0].chip, "SimpleBomb");
    EXPECT_EQ(SessionAssistant::main, w.session);
}

TEST(SessionState, MixesAreFoundInEitherOrderFirstInTableOrder) {
    RuleTables rules;
    // The second entry is the first with its names reversed. The file loader refuses such a pair
    // as already mixed, but a table built in memory can hold one, and then the earlier entry wins.
    rules.mixes = {{Pair("CrossBomb", "SimpleBomb"), "CrossSimpleMix"},
                   {Pair("SimpleBomb", "CrossBomb"), "Shadowed"},
                   {Pair("SimpleBomb", "SimpleBomb"), "SimpleMix"}};
    TestWorld w(rules);
    const Mix* m = Mix::FindMix("SimpleBomb", "CrossBomb");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->function, "CrossSimpleMix");
    EXPECT_EQ(m->pair.a, "CrossBomb");  // the target performs the mix
    // The same pointer, so both orders lead to one table entry and not to two equal ones.
    EXPECT_EQ(Mix::FindMix("CrossBomb", "SimpleBomb"), m);
    EXPECT_TRUE(Mix::ContainsThisMix("SimpleBomb", "SimpleBomb"));
    EXPECT_FALSE(Mix::ContainsThisMix("CrossBomb", "CrossBomb"));
    EXPECT_FALSE(Mix::ContainsThisMix("SimpleChip", "SimpleBomb"));
    EXPECT_TRUE(m->Compare("SimpleBomb", "CrossBomb"));
    EXPECT_FALSE(m->Compare("SimpleBomb", "SimpleBomb"));
}

TEST(SessionState, NoManagerNoMix) {
    // Cleared by hand, so the result does not hang on a manager from an earlier test.
    SessionAssistant::main = nullptr;
    EXPECT_EQ(Mix::FindMix("SimpleBomb", "SimpleBomb"), nullptr);
}

TEST(RuleTablesFile, TheShippedRules) {
    RuleTables t;
    std::vector<LoadProblem> problems;
    // The message is evaluated only if loading fails, and it counts on a failed load having
    // reported at least one problem.
    ASSERT_TRUE(LoadRuleTables(TestWorld::AssetPath("rules.json"), t, problems))
        << problems[0].ToString();
    std::vector<std::string> kinds;
    for (auto& c : t.chipInfos) kinds.push_back(c.name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"SimpleChip", "SimpleBomb", "CrossBomb", "ColorBomb",
                                               "Sugar", "Stone"}));
    // The colour bomb has one template for all colours: it is of the universal colour.
    for (auto& c : t.chipInfos)
        EXPECT_EQ(c.color, c.name != "Sugar" && c.name != "Stone" && c.name != "ColorBomb");

    TestWorld w;  // sorted as the game sees them
    const auto& combos = w.session->combinations;
    ASSERT_EQ(combos.size(), 4u);
    // Five in one straight line first, then the crossing shape, then the lines of four.
    EXPECT_EQ(combos[0].chip, "ColorBomb");
    EXPECT_EQ(combos[0].minLine, 5);
    EXPECT_EQ(combos[1].chip, "SimpleBomb");
    EXPECT_TRUE(combos[1].horizontal && combos[1].vertical);
    EXPECT_EQ(combos[1].minCount, 5);
    for (int i : {2, 3}) {
        EXPECT_EQ(combos[static_cast<std::size_t>(i)].chip, "CrossBomb");
        EXPECT_EQ(combos[static_cast<std::size_t>(i)].minCount, 4);
        // Exactly one direction flag is set in each of the two; which of them comes first is left
        // open.
        EXPECT_NE(combos[static_cast<std::size_t>(i)].horizontal,
                  combos[static_cast<std::size_t>(i)].vertical);
    }
    for (const char* other : {"SimpleChip", "SimpleBomb", "CrossBomb", "ColorBomb"}) {
        const Mix* mix = Mix::FindMix("ColorBomb", other);
        ASSERT_TRUE(mix) << other;
        EXPECT_EQ(mix->function, "ColorMix");
        EXPECT_EQ(mix->pair.a, "ColorBomb");
    }
    EXPECT_EQ(Mix::FindMix("SimpleBomb", "SimpleBomb")->function, "SimpleMix");
    EXPECT_EQ(Mix::FindMix("SimpleBomb", "CrossBomb")->function, "CrossSimpleMix");
    EXPECT_EQ(Mix::FindMix("SimpleBomb", "CrossBomb")->pair.a, "CrossBomb");
    EXPECT_EQ(Mix::FindMix("CrossBomb", "CrossBomb")->function, "CrossMix");
}

TEST(RuleTablesFile, ProblemsNameTheirField) {
    // The field is the path of the faulty entry, with indexes from 0, and the reason is a fragment
    // to be found in the message.
    struct Case {
        const char* text;
        const char* field;
        const char* reason;
    };
    // Kinds that the loader accepts, so a body built on them is wrong only in what follows.
    const std::string kinds = R"("chipInfos": [
        {"name": "SimpleChip", "contentName": "SimpleChip"},
        {"name": "SimpleBomb", "contentName": "SimpleBomb"},
        {"name": "CrossBomb", "contentName": "CrossBomb"}])";
    const std::vector<std::pair<std::string, Case>> cases = {
        {kinds + R"(, "combinations": [{"chip": "Rocket"}], "mixes": [])",
         {"", "combinations[0].chip", "names no kind"}},
        {kinds + R"(, "combinations": [{"chip": "SimpleBomb", "minCount": 0}], "mixes": [])",
         {"", "combinations[0].minCount", "1 or more"}},
        {kinds + R"(, "combinations": [{"chip": "SimpleBomb", "minLine": -1}], "mixes": [])",
         {"", "combinations[0].minLine", "0 or more"}},
        {kinds +
             R"(, "combinations": [], "mixes": [{"pair": ["SimpleBomb"], "function": "SimpleMix"}])",
         {"", "mixes[0].pair", "two kind names"}},
        {kinds +
             R"(, "combinations": [], "mixes": [{"pair": ["SimpleBomb", "Rocket"], "function": "SimpleMix"}])",
         {"", "mixes[0].pair", "names no kind"}},
        {kinds +
             R"(, "combinations": [], "mixes": [{"pair": ["SimpleBomb", "SimpleBomb"], "function": "Boom"}])",
         {"", "mixes[0].function", "no mix operation"}},
        {kinds + R"(, "combinations": [], "mixes": [
            {"pair": ["SimpleBomb", "CrossBomb"], "function": "SimpleMix"},
            {"pair": ["CrossBomb", "SimpleBomb"], "function": "CrossSimpleMix"}])",
         {"", "mixes[1].pair", "already mixed"}},
        {R"("chipInfos": [{"name": "SimpleChip", "contentName": "SimpleChip"},
             {"name": "SimpleBomb", "contentName": "SimpleBomb"}], "combinations": [], "mixes": [])",
         {"", "chipInfos", "lacks the kind \"CrossBomb\""}},
        {kinds + R"(, "combinations": [], "mixes": [], "extra": 1)", {"", "extra", "not a known"}},
        {kinds + R"(, "mixes": [])", {"", "combinations", "is missing"}},
    };
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    auto path = std::filesystem::temp_directory_path() /
                ("match3-rules-test-" + std::to_string(::getpid()) + ".json");
    for (const auto& [body, c] : cases) {
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the loader opens the file. Opening it anew also drops the previous body.
        std::ofstream(path) << "{" << body << "}";
        RuleTables t;
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(LoadRuleTables(path.string(), t, problems)) << c.field;
        // A single mistake must not set off follow-up reports. Asserted because problems[0] is
        // read next.
        ASSERT_EQ(problems.size(), 1u) << c.field;
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
    }
    std::filesystem::remove(path);
}

}  // namespace
