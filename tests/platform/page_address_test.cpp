/*
 * Checks how the query part of a page's address becomes a PageOptions. ParsePageAddress gets a
 * string and returns both the values it accepted and a list of problems, so the tests compare the
 * two together: good input fills fields and leaves the list empty, while refused input leaves the
 * defaults and adds a message.
 */
#include <gtest/gtest.h>

#include "app/PageAddress.h"

namespace {

using app::ParsePageAddress;

TEST(PageAddress, TakesTheCommandLinesOptions) {
    app::PageOptions o = ParsePageAddress(
        "?level=3&autoplay=1&seed=7&policy=greedy&debug&dt=0.02&editor=1&pace=4"
        "&boosters=1");
    EXPECT_EQ(o.level, 3);
    EXPECT_TRUE(o.editor);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.seed, 7);
    EXPECT_EQ(o.policy, "greedy");
    EXPECT_TRUE(o.debug);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.pace, 4);
    EXPECT_TRUE(o.boosters);
    EXPECT_TRUE(o.problems.empty());

    // Level 0 and seed -1 stand for "not given". For touch, -1 is a third state beside off (0) and
    // on (1).
    app::PageOptions none = ParsePageAddress("");
    EXPECT_EQ(none.level, 0);
    EXPECT_FALSE(none.autoplay);
    EXPECT_EQ(none.seed, -1);
    EXPECT_EQ(none.touch, -1);
    EXPECT_FALSE(none.editor);
    EXPECT_FALSE(none.boosters);
}

// The leading question mark may be absent, a bare name counts as true, and the empty part in
// "a+b&&autoplay" is skipped without a problem. A plus sign decodes to a space.
TEST(PageAddress, DecodesEscapesAndReadsFlagWords) {
    struct Case {
        const char* query;
        bool autoplay;
        int touch;
        const char* policy;
    } cases[] = {
        {"autoplay=true&touch=0", true, 0, ""},
        {"?autoplay=off&touch=yes", false, 1, ""},
        {"policy=most%20points", false, -1, "most points"},
        {"policy=a+b&&autoplay", true, -1, "a b"},
        {"policy=100%", false, -1, "100%"},  // a stray percent stays as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        app::PageOptions o = ParsePageAddress(c.query);
        EXPECT_EQ(o.autoplay, c.autoplay);
        EXPECT_EQ(o.touch, c.touch);
        EXPECT_EQ(o.policy, c.policy);
        EXPECT_TRUE(o.problems.empty());
    }
}

TEST(PageAddress, ARecordedGameIsAPlainFileName) {
    struct Case {
        const char* query;
        const char* replay;
    } cases[] = {
        {"replay=level-001-seed-7-player.json", "level-001-seed-7-player.json"},
        {"replay=../secret.json", ""},
        {"replay=%2Fetc%2Fpasswd.json", ""},
        {"replay=.json", ""},
        {"replay=game.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        app::PageOptions o = ParsePageAddress(c.query);
        EXPECT_EQ(o.replay, c.replay);
        // An empty expected name marks a refused one, which must leave exactly one problem.
        EXPECT_EQ(o.problems.size(), *c.replay ? 0u : 1u);
    }
}

TEST(PageAddress, ReportsUnknownNamesOnceAndBadValuesAndIgnoresThem) {
    // Eight options give six problems: zoom counts once although it comes twice, frames=12 is
    // accepted, and the other five have bad values.
    app::PageOptions o =
        ParsePageAddress("?zoom=2&level=x&zoom=3&seed=-4&dt=5&frames=12&autoplay=maybe&pace=0");
    EXPECT_EQ(o.level, 0);
    EXPECT_EQ(o.seed, -1);
    EXPECT_EQ(o.dt, 0);
    EXPECT_EQ(o.frames, 12);
    EXPECT_FALSE(o.autoplay);
    // Zero is also what pace=0 asked for, so only the sixth problem shows that it was refused.
    EXPECT_EQ(o.pace, 0);
    ASSERT_EQ(o.problems.size(), 6u);
    EXPECT_EQ(o.problems[0], "Unknown option \"zoom\" in the page's address; it is ignored");
    EXPECT_EQ(o.problems[1],
              "Option \"level\" in the page's address: expected a level number, not \"x\"; it is "
              "ignored");
    // Problems keep the order of the address, so the index tells which option is meant.
    EXPECT_NE(o.problems[2].find("\"seed\""), std::string::npos);
    EXPECT_NE(o.problems[3].find("\"dt\""), std::string::npos);
    EXPECT_NE(o.problems[4].find("\"autoplay\""), std::string::npos);
    EXPECT_NE(o.problems[5].find("\"pace\""), std::string::npos);
}

}  // namespace
