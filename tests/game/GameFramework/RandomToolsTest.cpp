// The framework's random picks, ranges and polar coordinates: the weighted walk, the draw without
// replacement (one short of a full draw), the shared generator's seeding, range parsing and
// percentages, the range comparer's tolerance and the two polar read-outs.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameFramework/FloatRange.h"
#include "game/GameFramework/FloatRangeCompare.h"
#include "game/GameFramework/IntRange.h"
#include "game/GameFramework/Polar.h"
#include "game/GameFramework/RandomTools.h"

namespace {

// Collects error lines while alive.
class ErrorLines {
public:
    // The sink holds a pointer to this object, so the object must stay where it was built and the
    // destructor must take the sink out again. Otherwise a later error line would be written into
    // a dead vector.
    ErrorLines() {
        m_id = engine::Log::addSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLines() { engine::Log::removeSink(m_id); }
    std::vector<std::string> lines;

private:
    int m_id = 0;
};

class RandomToolsTest : public ::testing::Test {
protected:
    // The generator is static and outlives a test, so it is dropped on both sides. Each test here
    // starts without one, and none is left for other suites.
    void SetUp() override { RandomTools::Reset(); }
    void TearDown() override { RandomTools::Reset(); }
};

}  // namespace

// --- The shared generator ----------------------------------------------------------------------

TEST_F(RandomToolsTest, TheGeneratorIsMadeOnTheFirstPickAndKept) {
    EXPECT_FALSE(RandomTools::Rand.has_value());
    RandomTools::PickRandomIndex(10);
    ASSERT_TRUE(RandomTools::Rand.has_value());
    EXPECT_LT(RandomTools::Rand->seed(), 1000u) << "seeded with the clock's milliseconds";
    const engine::Random* kept = &*RandomTools::Rand;
    RandomTools::PickRandomIndex(10);
    EXPECT_EQ(&*RandomTools::Rand, kept);
}

TEST_F(RandomToolsTest, ARunGivenItsSeedSeedsTheGeneratorFromTheRunsGenerator) {
    auto drawIn = [](std::uint32_t seed) {
        // The shared generator is kept once made. Without this reset the second call would go on
        // drawing from the first call's generator, and seed 7 would not repeat its picks.
        RandomTools::Reset();
        engine::World world(engine::WorldOptions{.assetRoot = "assets", .seed = seed, .seedGiven = true});
        // The seed has to be in place before the first pick below, because that pick is what makes
        // the shared generator from the world's.
        world.random().setSeed(seed);
        std::vector<int> picks;
        for (int i = 0; i < 20; ++i)
            picks.push_back(RandomTools::PickRandomIndex(1000));
        return picks;
    };
    std::vector<int> first = drawIn(7);
    EXPECT_EQ(drawIn(7), first) << "the same seed, the same picks";
    // With 20 picks out of 1000 values each, two different seeds have practically no chance of
    // agreeing by accident.
    EXPECT_NE(drawIn(8), first);
}

// --- Uniform picks -----------------------------------------------------------------------------

TEST_F(RandomToolsTest, PickRandomIndexCoversItsRangeAndGivesZeroForNothing) {
    EXPECT_EQ(RandomTools::PickRandomIndex(0), 0);
    std::set<int> seen;
    // The seed may differ between runs, so the number of rounds has to make a miss negligible: one
    // given value out of four stays unseen in 400 draws with a chance of 0.75^400.
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(RandomTools::PickRandomIndex(1), 0);
        int r = RandomTools::PickRandomIndex(4);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 4);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(RandomToolsTest, PickRandomOneFromAnArrayOrAList) {
    const std::vector<std::string> faces = {"Face_0", "Face_1", "Face_2"};
    const std::string array[] = {"a", "b"};
    std::set<std::string> fromList, fromArray;
    for (int i = 0; i < 200; ++i) {
        fromList.insert(RandomTools::PickRandomOne(faces));
        fromArray.insert(RandomTools::PickRandomOne(std::span<const std::string>(array)));
    }
    EXPECT_EQ(fromList, std::set<std::string>(faces.begin(), faces.end()));
    EXPECT_EQ(fromArray, (std::set<std::string>{"a", "b"}));

    // The sink is added only now, so the single line expected below can come only from the pick on
    // the empty list.
    ErrorLines errors;
    EXPECT_EQ(RandomTools::PickRandomOne(std::vector<std::string>{}), "") << "an empty list gives a default";
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("nothing to pick from"), std::string::npos);
}

// --- Weighted pick -----------------------------------------------------------------------------

TEST_F(RandomToolsTest, TheWeightedWalkChoosesTheFirstIndexWhereRRunsOut) {
    // r is drawn from 1..sum; each row says which index every r gives.
    struct Case {
        std::vector<int> weights;
        // Holds one entry for each r that can be drawn, so its size is also the number of
        // different draws to wait for. The walk subtracts the weights in turn and stops at zero or
        // less. With {1, 0, 3}, r = 1 gives 0 at index 0, while r = 2 goes 1, 1, -2 and stops at
        // index 2. A sum of 0 still draws r = 1.
        std::map<int, std::size_t> indexOfR;
    };
    const Case cases[] = {
        {{1, 0, 3}, {{1, 0}, {2, 2}, {3, 2}, {4, 2}}},
        {{2, 2}, {{1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {{0, 0, 5}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {{0, 0, 0}, {{1, 0}}},  // nothing runs out: the first
        {{}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        int sum = 0;
        for (int w : c.weights)
            sum += w;
        std::set<int> rsSeen;
        for (int i = 0; i < 300; ++i) {
            // This must be a copy: drawing from it leaves the shared generator where it was, so
            // WeightedIndex then draws the very same r. The upper end of range is exclusive, hence
            // sum + 1.
            engine::Random probe = RandomTools::generator();  // the draw the walk is about to make
            int r = probe.range(1, sum + 1);
            rsSeen.insert(r);
            // The lookup uses at(), so an r outside the table throws and fails the test instead of
            // quietly adding an index of 0.
            ASSERT_EQ(RandomTools::WeightedIndex(c.weights), c.indexOfR.at(r))
                << "weights of size " << c.weights.size() << ", sum " << sum << ", r " << r;
        }
        EXPECT_EQ(rsSeen.size(), c.indexOfR.size()) << "every r from 1 to the sum comes up";
    }
}

TEST_F(RandomToolsTest, TheWeightedPickNeverTakesAZeroWeightAndFoldsExtraWeightsOntoTheLast) {
    const std::vector<std::string> values = {"first", "second", "third"};
    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[RandomTools::PickRandomOne(values, {1, 0, 3})];
    EXPECT_EQ(counts.count("second"), 0u);
    // The weights 1 and 3 of 4 give shares of 0.25 and 0.75. Over 4000 picks the standard
    // deviation is about 0.007, so the tolerance of 0.03 leaves more than four of them.
    EXPECT_NEAR(counts["first"] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(counts["third"] / 4000.0, 0.75, 0.03);

    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandomTools::PickRandomOne(values, {0, 0, 0}), "first");
        // The walk ends at index 2, but there are only two values, so the pick falls back to the
        // last one, "b".
        EXPECT_EQ(RandomTools::PickRandomOne(std::vector<std::string>{"a", "b"}, {0, 0, 5}), "b");
    }
}

// --- Draw without replacement ------------------------------------------------------------------

TEST_F(RandomToolsTest, PickRandomDrawsFromDistinctPositionsOneShortOfTheWhole) {
    // The values are all different, so a value seen twice in a result would mean that its position
    // was drawn twice.
    const std::vector<int> five = {10, 11, 12, 13, 14};
    struct Case {
        std::vector<int> values;
        int num;
        // The number asked, held between 0 and one less than the size: 9 of five values gives 4,
        // -2 gives 0, and a single value gives nothing even when 1 is asked. An empty list also
        // gives 0.
        std::size_t expected;
    };
    const Case cases[] = {
        {five, 5, 4},  // all of them asked: one fewer
        {five, 9, 4},  {five, 4, 4}, {five, 3, 3}, {five, 1, 1}, {five, 0, 0},
        {five, -2, 0}, {{7}, 1, 0},  {{7}, 0, 0},  {{}, 3, 0},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 30; ++round) {
            std::vector<int> picked = RandomTools::PickRandom(c.values, c.num);
            ASSERT_EQ(picked.size(), c.expected) << c.values.size() << " values, " << c.num << " asked";
            std::set<int> distinct(picked.begin(), picked.end());
            EXPECT_EQ(distinct.size(), picked.size()) << "no position twice";
            for (int v : picked)
                EXPECT_NE(std::find(c.values.begin(), c.values.end(), v), c.values.end());
        }
    }
    // Every element can come first.
    std::set<int> firsts;
    // Two are asked so that the result is never empty and front() is valid.
    for (int i = 0; i < 300; ++i)
        firsts.insert(RandomTools::PickRandom(five, 2).front());
    EXPECT_EQ(firsts.size(), 5u);
}

// --- Ranges ------------------------------------------------------------------------------------

TEST(IntRangeTest, BothEndsAreIn) {
    // The upper bound belongs to the range here, unlike PickRandomIndex(4), which stops at 3.
    const IntRange r{2, 4};
    EXPECT_FALSE(r.In(1));
    EXPECT_TRUE(r.In(2));
    EXPECT_TRUE(r.In(3));
    EXPECT_TRUE(r.In(4));
    EXPECT_FALSE(r.In(5));
}

TEST(FloatRangeTest, ParseReadsTheFirstTwoPiecesAroundDashes) {
    struct Case {
        const char* text;
        bool ok;
        float min, max;
    };
    // A dash always separates, so "-2" has an empty first piece and is refused rather than read as
    // a negative number. A third piece is ignored, and spaces, a plus sign and exponents are
    // accepted.
    const Case cases[] = {
        {"0.5-2", true, 0.5f, 2.0f},
        {"1-2-3", true, 1.0f, 2.0f},
        {" 3 - 4.25 ", true, 3.0f, 4.25f},
        {"1e1-2e1", true, 10.0f, 20.0f},
        {"+1-2", true, 1.0f, 2.0f},
        {"5", false, 0, 0},
        {"-2", false, 0, 0},
        {"a-2", false, 0, 0},
        {"1-", false, 0, 0},
        {"1-x", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new collector for each row starts the count at zero. Parse and TryParse both run under
        // it, yet a bad text may give one line only, so just one of the two may log.
        ErrorLines errors;
        FloatRange r = FloatRange::Parse(c.text);
        // A failed Parse still returns a range, with both bounds 0; only TryParse tells failure
        // apart from a real result.
        EXPECT_EQ(r.Min, c.min) << c.text;
        EXPECT_EQ(r.Max, c.max) << c.text;
        EXPECT_EQ(FloatRange::TryParse(c.text).has_value(), c.ok) << c.text;
        EXPECT_EQ(errors.lines.size(), c.ok ? 0u : 1u) << c.text << ": a text that is no range is logged";
    }
}

TEST(FloatRangeTest, PercentIsNotClampedAndMiddleAndDistanceFollowTheBounds) {
    const FloatRange r{0.5f, 2.0f};
    struct Case {
        float x, percent;
    };
    // The share is (x - Min) / (Max - Min), here over a width of 1.5: 1.25 gives 0.75 / 1.5 = 0.5,
    // 0 gives -0.5 / 1.5 = -1/3, and 3.5 gives 3 / 1.5 = 2.
    const Case cases[] = {{0.5f, 0.0f}, {1.25f, 0.5f}, {2.0f, 1.0f}, {0.0f, -1.0f / 3.0f}, {3.5f, 2.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(r.Percent(c.x), c.percent) << c.x;
    EXPECT_FLOAT_EQ(r.Midlle(), 1.25f);
    EXPECT_FLOAT_EQ(r.Distance(), 1.5f);
    EXPECT_FALSE(std::isfinite(FloatRange{1.0f, 1.0f}.Percent(2.0f))) << "an empty range divides by zero";
}

TEST(FloatRangeCompareTest, EqualByMinWithinATenThousandth) {
    struct Case {
        FloatRange x, y;
        bool equal;
    };
    // Max plays no part: 2 against 9 is still equal. A gap of 0.00005 in Min is within the
    // tolerance and 0.0002 is not. The pair -3 and 3 shows that the sign of Min counts.
    const Case cases[] = {
        {{1.0f, 2.0f}, {1.00005f, 9.0f}, true}, {{1.0f, 2.0f}, {1.0f, 5.0f}, true},
        {{1.0f, 2.0f}, {0.99995f, 2.0f}, true}, {{1.0f, 2.0f}, {1.0002f, 2.0f}, false},
        {{-3.0f, 0.0f}, {3.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatRangeCompare::Equals(c.x, c.y), c.equal) << c.x.Min << " vs " << c.y.Min;
        EXPECT_EQ(FloatRangeCompare::Equals(c.y, c.x), c.equal);
    }
    // Ranges that differ only in Max are equal, so they must hash alike or the set below could
    // keep both.
    EXPECT_EQ(FloatRangeCompare::GetHashCode({1.5f, 2.0f}), FloatRangeCompare::GetHashCode({1.5f, 7.0f}));
    EXPECT_EQ(FloatRangeCompare::GetHashCode({1.5f, 2.0f}), std::hash<float>{}(1.5f));

    // The comparer is passed twice because it serves as both the hash and the key equality.
    std::unordered_set<FloatRange, FloatRangeCompare, FloatRangeCompare> set;
    set.insert({1.0f, 2.0f});
    EXPECT_FALSE(set.insert({1.0f, 8.0f}).second) << "the same Min is the same key";
    EXPECT_TRUE(set.insert({2.0f, 2.0f}).second);
}

// --- Polar -------------------------------------------------------------------------------------

TEST(PolarTest, FromAPointAndBackBothWays) {
    struct Case {
        glm::vec2 centre, point;
        float radius, angle;
        glm::vec2 start;  // ToVector2Start
    };
    // The angle is in degrees from the positive x axis. ToVector2Start swaps sine and cosine, so
    // angle 0 points along positive y: radius 2 at 90 degrees gives (2 sin 90, 2 cos 90) = (2, 0).
    // The centre is added afterwards, and a point on the centre gives radius 0 and angle 0.
    const Case cases[] = {
        {{0, 0}, {0, 2}, 2.0f, 90.0f, {2, 0}},    {{0, 0}, {3, 0}, 3.0f, 0.0f, {0, 3}},
        {{0, 0}, {-1, 0}, 1.0f, 180.0f, {0, -1}}, {{0, 0}, {1, -1}, std::sqrt(2.0f), -45.0f, {-1, 1}},
        {{1, 1}, {1, 0}, 1.0f, -90.0f, {0, 1}},   {{2, 3}, {2, 3}, 0.0f, 0.0f, {2, 3}},
    };
    for (const Case& c : cases) {
        Polar p(c.centre, c.point);
        EXPECT_NEAR(p.radius, c.radius, 1e-5f);
        EXPECT_NEAR(p.angle, c.angle, 1e-4f);
        glm::vec2 back = p.ToVector2();
        EXPECT_NEAR(back.x, c.point.x, 1e-5f);
        EXPECT_NEAR(back.y, c.point.y, 1e-5f);
        glm::vec2 start = p.ToVector2Start();
        EXPECT_NEAR(start.x, c.start.x, 1e-5f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(start.y, c.start.y, 1e-5f) << c.point.x << "," << c.point.y;
    }
    // An angle beyond a full turn is not wrapped to 40.
    Polar kept({1, 2}, 3.0f, 400.0f);
    EXPECT_EQ(kept.center, glm::vec2(1, 2));
    EXPECT_EQ(kept.radius, 3.0f);
    EXPECT_EQ(kept.angle, 400.0f) << "stored unchanged";
    // Degrees to radians is pi / 180, and ang is its inverse, 180 / pi.
    EXPECT_FLOAT_EQ(Polar::rad, 0.017453292f);
    EXPECT_FLOAT_EQ(Polar::ang, 57.29578f);
}
