/*
 * Checks the seed made from a time of day and the draws that follow from it. drawBelow changes the
 * seed it is given, so each draw depends on the ones before it, and the tests compare the final
 * seed as well as the values.
 */
#include "game/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace mombaro {
namespace {

TEST(RandomSeed, isTheTimeOfDayInMilliseconds)
{
    EXPECT_EQ(seedFromTimeOfDay({0, 0, 0, 0}), 0u);
    EXPECT_EQ(seedFromTimeOfDay({12, 0, 0, 0}), 43200000u);
    EXPECT_EQ(seedFromTimeOfDay({23, 59, 59, 999}), 86399999u);
    // 3600000 + 120000 + 3000 + 4 = 3723004.
    EXPECT_EQ(seedFromTimeOfDay({1, 2, 3, 4}), 3723004u);
}

struct DrawCase {
    std::uint32_t seed;
    std::vector<std::int32_t> draws; // of 2, 12, 2, 3 and 1000 in turn
    std::uint32_t finalSeed;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class Draws : public ::testing::TestWithParam<DrawCase> {};

// Reference values worked out separately from the generator's definition.
TEST_P(Draws, followTheLinearCongruentialSequence)
{
    std::uint32_t seed = GetParam().seed;
    std::vector<std::int32_t> draws;
    // One seed runs through all five draws, so their order matters. The last draw is the final
    // seed scaled to the bound: from seed 0, 1172187917 * 1000 / 2^32 is 272.9, cut to 272.
    for (std::int32_t n : {2, 12, 2, 3, 1000})
        draws.push_back(drawBelow(seed, n));
    EXPECT_EQ(draws, GetParam().draws);
    EXPECT_EQ(seed, GetParam().finalSeed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Draws,
                         ::testing::Values(DrawCase{0, {0, 0, 1, 0, 272}, 1172187917u},
                                           DrawCase{1, {0, 10, 0, 0, 671}, 2884733762u},
                                           DrawCase{43200000, {0, 5, 1, 0, 412}, 1771483405u},
                                           DrawCase{86399999, {1, 11, 0, 0, 153}, 658233048u}));

TEST(Draw, ofTwoIsTheTopBitOfTheNewSeed)
{
    for (std::uint32_t start : {5u, 777u, 123456789u}) {
        std::uint32_t seed = start;
        const std::int32_t bit = drawBelow(seed, 2);
        // Reads the seed after the draw: the result is 1 exactly when the new seed is at least
        // 2^31.
        EXPECT_EQ(bit, static_cast<std::int32_t>(seed >> 31));
    }
}

TEST(Draw, staysBelowItsBound)
{
    std::uint32_t seed = 99;
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t v = drawBelow(seed, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
    }
}

} // namespace
} // namespace mombaro
