// The seedable generator: same seed, same run; ranges keep their ends as documented.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Checks the seeded generator: equal seeds repeat a sequence, integer ranges leave out their top,
// float ranges may reach it, and the static Random functions draw from the newest world.
TEST(Random, SameSeedSameSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangesExcludeTheirTop) {
    RandomGenerator g(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The values -2, -1, 0, 1 and 2 must all turn up, so both the bottom and the last value below
    // the top can be drawn.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(g.Range(4, 4), 4) << "an empty range gives its bottom";
    EXPECT_EQ(g.Range(9, 2), 9);
}

TEST(Random, FloatRangesIncludeTheirTop) {
    RandomGenerator g(9);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = g.NextUnitInclusive();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // With 200000 even draws, missing the top ten-thousandth has a chance of about e to the power
    // of -20.
    EXPECT_GT(hi, 0.9999f);
    EXPECT_FLOAT_EQ(g.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, PointsOnTheUnitSphere) {
    RandomGenerator g(3);
    glm::vec3 sum(0.0f);
    for (int i = 0; i < 5000; ++i) {
        const glm::vec3 p = g.OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-4f);
        sum += p;
    }
    // The mean of 5000 even directions has a length of about 1/sqrt(5000), or 0.014, well below
    // the limit.
    EXPECT_LT(glm::length(sum / 5000.0f), 0.05f) << "spread evenly, not bunched on one side";
}

TEST(Random, StaticAccessorsUseTheCurrentWorld) {
    TestWorld first(5);
    const int a = Random::Range(0, 1000000);
    TestWorld second(5);  // the newest world is current
    // Equal only if this is the first draw of the second world; the first world has already used
    // up its own.
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
}  // namespace engine::testing
