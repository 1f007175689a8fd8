/*
 * Pins down the game's random numbers in two stages: the generator, which gives 0 to 32767 from a
 * seed, and the scaling of such a value into a range. The scaling is tested apart from the
 * generator, with the raw value passed in, so that edge values can be chosen and the whole input
 * range swept.
 */
#include "game/rules/random_range.h"

#include <gtest/gtest.h>

#include <climits>

TEST(RandomRange, PhoneGeneratorSequence) {
    CCrtRandom random(1);
    for (const int expected : {41, 18467, 6334, 26500, 19169, 15724})
        EXPECT_EQ(random.Rand(), expected);

    CCrtRandom other(0x7FFFFFFF);
    for (int i = 0; i < 100000; ++i) {
        const int r = other.Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(RandomRange, ScalesGeneratorValues) {
    struct Case {
        int r, lo, hi, expected;
    };
    const Case cases[] = {
        {0, 0, 12, 0},
        {32767, 0, 12, 11},
        {32767, 3, 7, 6},
        {0, 3, 7, 3},
        {12345, 5, 5, 5},
        {0, 10, 2, 10},
        {32767, 10, 2, 3},
        // Single precision: 20157 x 14000 rounds up past 8611.99 to 8612.
        {20157, 15000, 29000, 23612},
        // 2^31 - 1 is 2^31 in single precision.
        {1, 0, INT_MAX, 65536},
        // The width of the whole integer range needs 64 bits.
        {32767, INT_MIN, INT_MAX, 2147352576},
        {0, INT_MIN, INT_MAX, INT_MIN},
        {32767, INT_MAX, INT_MIN, -2147352577},
    };
    // The result is lo plus r x (hi - lo) / 32768, cut toward zero. For 32767 in R(3, 7) that is 3
    // + 3.9999, giving 6; in R(10, 2) it is 10 - 7.9998, giving 3.
    for (const Case& c : cases)
        EXPECT_EQ(RandomRangeFrom(c.r, c.lo, c.hi), c.expected)
            << c.r << " in R(" << c.lo << ", " << c.hi << ")";
}

TEST(RandomRange, EveryGeneratorValueStaysInRange) {
    const std::pair<int, int> ranges[] = {
        {0, 12},  {3, 7},       {80, 95},           {1000, 1005},       {10, 2},
        {-5, -9}, {0, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-2000000000, 2000000000}};
    for (const auto& [lo, hi] : ranges) {
        for (int r = 0; r <= 32767; ++r) {
            const int v = RandomRangeFrom(r, lo, hi);
            // The lo end is included and the hi end is not, in either direction. A range with
            // equal ends cannot be listed here, since no value meets either condition.
            if (hi > lo)
                ASSERT_TRUE(v >= lo && v < hi) << v << " from R(" << lo << ", " << hi << ")";
            else
                ASSERT_TRUE(v > hi && v <= lo) << v << " from R(" << lo << ", " << hi << ")";
        }
    }
}
