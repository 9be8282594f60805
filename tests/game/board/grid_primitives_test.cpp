/*
 * Checks the small value types and helpers under the board on their own: coordinates, sides,
 * waiting, text and time helpers, unordered pairs, easing curves and colours. The tests call pure
 * functions and compare results, with two exceptions. The waiting tests run tasks in a real scene,
 * whose clock is global and is reset before each of them, and the random helpers draw from a
 * shared generator that is seeded where a sequence must repeat.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/EasingFunctions.h"
#include "board/HSBColor.h"
#include "board/Pair.h"
#include "board/Utils.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

TEST(Int2, EqualComponentsFindTheSameEntryAndCollidingHashesStayApart) {
    std::unordered_map<int2, std::string> cells;
    cells[int2(1, 2)] = "a";
    cells[int2(2, 1)] = "b";
    // The hash does not depend on the order of the components, so swapped coordinates collide by
    // design. The map stays correct because equality compares x and y separately.
    EXPECT_EQ(int2(1, 2).GetHashCode(), int2(2, 1).GetHashCode());
    EXPECT_NE(int2(1, 2), int2(2, 1));
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.at(int2(1, 2)), "a");
    EXPECT_EQ(cells.at(int2(2, 1)), "b");
    EXPECT_EQ(cells.count(int2(0, 3)), 0u);  // same hash again, still no entry
}

// Wrapping is part of the contract. Twice INT32_MIN is -2^32, which wraps to 0; one below
// INT32_MIN is INT32_MAX; twice INT32_MAX is 2^32 - 2, which wraps to -2.
TEST(Int2, NullIsTheSmallestCoordinateAndArithmeticWraps) {
    EXPECT_EQ(int2::Null, int2(INT32_MIN, INT32_MIN));
    EXPECT_EQ(int2::Null.GetHashCode(), 0);  // wraps instead of overflowing
    EXPECT_EQ(int2::Null - Side::Top, int2(INT32_MIN, INT32_MAX));
    EXPECT_EQ(int2(INT32_MAX, 0) * 2, int2(-2, 0));
}

TEST(Int2, ArithmeticAndText) {
    // TopLeft is the offset (-1, 1), so adding it lowers x and raises y, and subtracting it does
    // the reverse.
    EXPECT_EQ(int2(3, 4) + Side::TopLeft, int2(2, 5));
    EXPECT_EQ(int2(3, 4) - Side::TopLeft, int2(4, 3));
    EXPECT_EQ(int2(3, 4) + Side::Null, int2(3, 4));
    EXPECT_EQ(3 * int2(1, -2), int2(3, -6));
    EXPECT_EQ(int2(3, -1).ToString(), "(3, -1)");
    // Both bounds are inclusive: 0 and 5 lie on the edges and hit, while 6 is past the edge.
    EXPECT_TRUE(int2(0, 5).IsItHit(0, 0, 5, 5));
    EXPECT_FALSE(int2(6, 5).IsItHit(0, 0, 5, 5));
}

TEST(Sides, TablesAreConsistent) {
    for (Side s : Utils::allSides) {
        EXPECT_EQ(Utils::MirrorSide(Utils::MirrorSide(s)), s);
        EXPECT_EQ(Utils::SideOffset(Utils::MirrorSide(s)), Utils::SideOffset(s) * -1);
        // A side must equal the sum of its horizontal and vertical parts. For a straight side such
        // as Top, the part it lacks has to add (0, 0).
        int2 composed =
            Utils::SideOffset(Utils::SideHorizontal(s)) + Utils::SideOffset(Utils::SideVertical(s));
        EXPECT_EQ(composed, Utils::SideOffset(s));
    }
    // Angles grow counterclockwise, from 225 at the lower left to 270 straight down.
    EXPECT_EQ(Utils::SideToAngle(Side::BottomLeft), 225.0f);
    EXPECT_EQ(Utils::SideToAngle(Side::Bottom), 270.0f);
    EXPECT_EQ(Utils::MirrorSide(static_cast<Side>(42)), Side::Null);  // outside 1..8 is Null
    EXPECT_EQ(Utils::SideOffset(static_cast<Side>(-3)), int2(0, 0));
}

TEST(Sides, RotateSide) {
    struct Case {
        Side side;
        int steps;
        Side expected;
    };
    // Positive steps go clockwise, against the direction of the angles: one step from Bottom takes
    // 270 to 225. Steps wrap by eight, so 9 acts as 1 and -17 as -1. Null turns as if it stood at
    // TopLeft, one step before Top, so even zero steps change it to a real side.
    const Case cases[] = {
        {Side::Bottom, 1, Side::BottomLeft},
        {Side::Bottom, 2, Side::Left},
        {Side::Bottom, -1, Side::BottomRight},
        {Side::Bottom, -2, Side::Right},
        {Side::Top, -1, Side::TopLeft},
        {Side::Top, 9, Side::TopRight},
        {Side::Top, -17, Side::TopLeft},
        {Side::Null, 0, Side::TopLeft},
        {Side::Null, 1, Side::Top},
        {Side::Null, -1, Side::Left},
        {Side::Null, 8, Side::TopLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::RotateSide(c.side, c.steps), c.expected)
            << static_cast<int>(c.side) << " by " << c.steps;
    for (Side s : Utils::allSides) {
        EXPECT_EQ(Utils::RotateSide(s, 8), s);
        EXPECT_EQ(Utils::RotateSide(s, -8), s);
    }
}

// The scene is declared before the owner because members are initialised in that order and the
// owner is created in it. The clock is global, so SetUp clears what earlier tests left behind.
class WaitForTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Time::Reset(); }
    engine::Scene scene;
    engine::GameObject* owner = scene.CreateObject("owner");
    static constexpr float dt = 0.1f;
};

TEST_F(WaitForTest, AFalseReadingStartsTheCountAgain) {
    // Condition true except on one frame; the delay of 0.25 s must then be held anew.
    int frame = 0;
    std::vector<bool> readings = {true, true, false, true, true, true, true, true};
    engine::TaskHandle h = owner->StartTask(Utils::WaitFor(
        [&] { return readings[static_cast<std::size_t>(std::min(frame, 7))]; }, 0.25f));
    int framesRun = 0;
    while (h.running() && framesRun < 20) {
        // Advanced before the update, so the task reads the entry of the frame it is in. If the
        // false reading merely paused the count, the 0.1 s gained before it would survive and the
        // task would end sooner.
        ++frame;
        scene.Update(dt);
        ++framesRun;
    }
    // Readings on frames 3..5 add 0.1 each; the first count above 0.25 is seen on frame 6.
    EXPECT_EQ(framesRun, 6);
}

// The count must exceed the delay. Starting from 0, it is not above 0, so a zero delay needs one
// more frame; it is already above -1, so a negative delay ends even though its condition is false.
TEST_F(WaitForTest, ZeroDelayEndsAfterOneFrameAndNegativeAtOnce) {
    scene.Update(dt);  // a frame has passed, so the frame time is dt
    engine::TaskHandle zero = owner->StartTask(Utils::WaitFor([] { return true; }, 0));
    engine::TaskHandle negative = owner->StartTask(Utils::WaitFor([] { return false; }, -1));
    EXPECT_TRUE(zero.running());
    EXPECT_FALSE(negative.running());
    scene.Update(dt);
    EXPECT_FALSE(zero.running());
}

TEST_F(WaitForTest, GameTimeStandsStillAtTimeScaleZero) {
    engine::TaskHandle h = owner->StartTask(Utils::WaitFor([] { return true; }, 0.15f));
    engine::Time::setTimeScale(0);
    // At scale zero the frames run but add no time, so ten true readings bring the count no
    // further.
    for (int i = 0; i < 10; ++i) scene.Update(dt);
    EXPECT_TRUE(h.running());
    engine::Time::setTimeScale(1);
    // Two readings of 0.1 bring the count to 0.2, past 0.15, and the third frame sees that and
    // ends the task.
    for (int i = 0; i < 3; ++i) scene.Update(dt);
    EXPECT_FALSE(h.running());
}

TEST(UtilsHelpers, GetRandomOfEmptyAndOfOne) {
    // An empty or null list gives the element type's default value instead of failing, so a caller
    // cannot tell that from a real 0.
    EXPECT_EQ(Utils::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Utils::GetRandom(static_cast<const std::vector<int>*>(nullptr)), 0);
    EXPECT_EQ(Utils::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(Utils::GetRandom(std::vector<int>{7}), 7);
}

TEST(UtilsHelpers, GetRandomReachesEveryElementAndReplaysWithTheSeed) {
    std::vector<int> items{1, 2, 3, 4};
    engine::Random::Seed(11);
    std::vector<int> first;
    // With even draws, the chance that 64 of them miss one of four values is about 4e-8, and the
    // fixed seed makes the outcome the same on every run.
    for (int i = 0; i < 64; ++i) first.push_back(Utils::GetRandom(items));
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 4u);
    engine::Random::Seed(11);
    std::vector<int> second;
    for (int i = 0; i < 64; ++i) second.push_back(Utils::GetRandom(items));
    EXPECT_EQ(first, second);
}

TEST(UtilsHelpers, ToTimerFormatRoundsUp) {
    EXPECT_EQ(Utils::ToTimerFormat(5), "00:05");
    // Rounding up comes before the split into minutes and seconds, so 59.01 becomes 60 and shows
    // as "01:00", not "00:60". Minutes never turn into hours: 6000 s is 100 of them, and the field
    // grows to three digits.
    EXPECT_EQ(Utils::ToTimerFormat(4.1f), "00:05");
    EXPECT_EQ(Utils::ToTimerFormat(59.01f), "01:00");
    EXPECT_EQ(Utils::ToTimerFormat(75.2f), "01:16");
    EXPECT_EQ(Utils::ToTimerFormat(600), "10:00");
    EXPECT_EQ(Utils::ToTimerFormat(6000), "100:00");
    EXPECT_EQ(Utils::ToTimerFormat(0), "00:00");
}

TEST(UtilsHelpers, StringReplaceAt) {
    EXPECT_EQ(Utils::StringReplaceAt("abc", 1, 'x'), "axc");
    // Index 3 is one past the end of "abc". Any index outside the text returns it unchanged.
    EXPECT_EQ(Utils::StringReplaceAt("abc", 3, 'x'), "abc");
    EXPECT_EQ(Utils::StringReplaceAt("abc", -1, 'x'), "abc");
}

TEST(UtilsHelpers, GenerateKeyUsesTheSixtyTwoCharacters) {
    EXPECT_EQ(Utils::GenerateKey(0), "");
    EXPECT_EQ(Utils::GenerateKey(-4), "");
    std::string key = Utils::GenerateKey(500);
    ASSERT_EQ(key.size(), 500u);
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_NE(Utils::GenerateKey(32), Utils::GenerateKey(32));
}

TEST(UtilsHelpers, GetDelayIsUntilTheNextSuchLocalTime) {
    using namespace std::chrono;
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 10;
    t.tm_min = 0;
    t.tm_sec = 0;
    // A value of -1 lets mktime work out daylight saving for the local zone. The start time is
    // built as local time because GetDelay's target is local as well.
    t.tm_isdst = -1;
    auto now = system_clock::from_time_t(std::mktime(&t));
    EXPECT_EQ(duration_cast<seconds>(Utils::GetDelay(12, 30, 0, now)).count(), 2 * 3600 + 1800);
    // At or past the time: tomorrow's.
    EXPECT_EQ(duration_cast<hours>(Utils::GetDelay(10, 0, 0, now)).count(), 24);
    EXPECT_EQ(duration_cast<hours>(Utils::GetDelay(9, 0, 0, now)).count(), 23);
}

TEST(UtilsHelpers, GetDataValueForKey) {
    std::unordered_map<std::string, int> d{{"a", 1}};
    EXPECT_EQ(Utils::GetDataValueForKey(d, "a"), 1);
    // A missing key gives an empty optional, which stays distinct from a stored 0.
    EXPECT_FALSE(Utils::GetDataValueForKey(d, "b").has_value());
}

TEST(Pairs, AreUnorderedInEqualityAndHash) {
    Pair p("SimpleBomb", "CrossBomb"), q("CrossBomb", "SimpleBomb");
    EXPECT_EQ(p, q);
    // Equal pairs must hash alike, or the set lookup below would search another bucket and miss
    // the swapped edge.
    EXPECT_EQ(std::hash<Pair>{}(p), std::hash<Pair>{}(q));
    // Sharing one member is not enough; both have to match.
    EXPECT_NE(p, Pair("SimpleBomb", "SimpleBomb"));
    std::unordered_set<PairOf<int2>> edges;
    edges.insert({int2(0, 0), int2(0, 1)});
    EXPECT_TRUE(edges.count({int2(0, 1), int2(0, 0)}));
    EXPECT_FALSE(edges.count({int2(0, 0), int2(1, 0)}));
}

TEST(Easing, ExactValuesAtTheBranchPoints) {
    EXPECT_EQ(EasingFunctions::easeInOutQuad(0.5f), 0.5f);
    EXPECT_EQ(EasingFunctions::easeInOutElastic(1), 1.0f);
    // Inputs outside 0 to 1 are held at the end values, so an animation that overshoots its
    // duration still ends exactly at 1.
    EXPECT_EQ(EasingFunctions::easeInOutElastic(2), 1.0f);
    EXPECT_EQ(EasingFunctions::easeInOutElastic(-1), 0.0f);
    EXPECT_EQ(EasingFunctions::easeInElastic(0), 0.0f);
    EXPECT_EQ(EasingFunctions::easeOutElastic(1), 1.0f);
    // In the upper half the curve is 4 * (t - 1)^3 + 1; at 0.75 the cube is -0.015625 and the
    // result 0.9375.
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutCubic(0.75f), 4 * -0.015625f + 1);
}

TEST(Easing, ElasticCurvesUseTheGamesConstants) {
    // Textbook easeOutElastic(0.5) would be about 1.0156; these constants give this.
    const float pi = engine::Mathf::PI;
    // The sine's argument is 1.5 pi, so the sine is -1 and the value is 1 - 0.03125 = 0.96875,
    // still below the target where the textbook curve is already above it.
    EXPECT_FLOAT_EQ(EasingFunctions::easeOutElastic(0.5f),
                    std::pow(2.0f, -5.0f) * std::sin(4 * pi * 0.375f) + 1);
    // Here the sine is 1, which makes the value about -0.177: the curve dips below its start
    // before rising.
    EXPECT_FLOAT_EQ(EasingFunctions::easeInElastic(0.25f),
                    -(std::pow(2.0f, -2.5f) * std::sin(-4 * pi * 0.375f)));
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutElastic(0.25f),
                    0.5f * std::pow(2.0f, -5.0f) * std::sin(2 * pi * (-0.5f + 0.225f) / 0.9f));
}

TEST(HSB, RoundTripsThePrimaryAndChipColours) {
    const engine::Color colours[] = {{0.75f, 0.3f, 0.3f, 1}, {0.3f, 0.75f, 0.3f, 1},
                                     {0.3f, 0.5f, 0.75f, 1}, {0.75f, 0.5f, 0.3f, 0.5f},
                                     {1, 0, 1, 1},           {0.2f, 0.2f, 0.2f, 1}};
    for (auto c : colours) {
        engine::Color back = HSBColor::FromColor(c).ToColor();
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
        // Alpha takes no part in the conversion and must come back exactly, while the colour
        // channels pass through divisions and may be off by rounding.
        EXPECT_EQ(back.a, c.a);
    }
    // Black has no hue or saturation to recover, and both are set to 0. Its alpha must still
    // survive.
    HSBColor black = HSBColor::FromColor({0, 0, 0, 0.5f});
    EXPECT_EQ(black.h, 0);
    EXPECT_EQ(black.s, 0);
    EXPECT_EQ(black.a, 0.5f);
    EXPECT_EQ(HSBColor(0, 0, 0.5f).ToColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(HSBColor(1.5f, 1, 1).ToColor(), engine::Color(0, 0, 0, 1));  // hue past a turn
}

TEST(HSB, LerpTakesTheShortWayRound) {
    HSBColor a(0.9f, 1, 1), b(0.1f, 1, 1);
    EXPECT_NEAR(std::fmod(HSBColor::Lerp(a, b, 0.5f).h, 1.0f), 0.0f,
                1e-5f);  // across red, not cyan
    // The short way from 0.9 to 0.1 runs upwards through 1.0, a distance of 0.2, so a quarter of
    // it adds 0.05.
    EXPECT_NEAR(HSBColor::Lerp(a, b, 0.25f).h, 0.95f, 1e-5f);
    // Zero brightness or zero saturation makes a hue meaningless. Blending it in would tint the
    // result with a colour that was never visible.
    HSBColor dark(0.3f, 0.5f, 0), grey(0.7f, 0, 1);
    EXPECT_EQ(HSBColor::Lerp(dark, b, 0.5f).h, b.h);  // a black end takes the other's hue
    EXPECT_EQ(HSBColor::Lerp(grey, b, 0.5f).h, b.h);  // so does a grey end
    EXPECT_FLOAT_EQ(HSBColor::Lerp(a, b, 2).b, 1);    // t is not clamped
}

TEST(HSB, TextGivesTheShortestDigitsThatReadBack) {
    struct Case {
        HSBColor c;
        const char* text;
    } cases[] = {
        {{0.5f, 0.25f, 1}, "H:0.5 S:0.25 B:1"},
        {{0.1f, 0.7f, 0}, "H:0.1 S:0.7 B:0"},
        {{1.0f / 3, 2.0f / 3, 0.123456789f}, "H:0.33333334 S:0.6666667 B:0.12345679"},
        {{-0.25f, 1e-6f, 0.999f}, "H:-0.25 S:1e-06 B:0.999"},
    };
    for (const Case& k : cases) EXPECT_EQ(k.c.ToString(), k.text);
}

}  // namespace
