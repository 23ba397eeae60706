// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The random source against values worked out by hand from
//   seed <- seed * 134775813 + 1 (mod 2^32),  result = floor(seed * n / 2^32).
#include <gtest/gtest.h>

#include "levels.h"
#include "random.h"

namespace {

// A source that starts from `seed` and is not reseeded.
drill::RandomSource Seeded(std::uint32_t seed) {
    return drill::RandomSource(drill::HighResolutionCounter, seed);
}

TEST(RandomSource, FollowsTheGeneratorFromSeedZero) {
    drill::RandomSource random = Seeded(0);
    // seed 1: 1 * 4 / 2^32 -> 0
    EXPECT_EQ(random.DrawNumber(4), 0);
    EXPECT_EQ(random.seed(), 1u);
    // seed 134775814: 539103256 / 4294967296 -> 0
    EXPECT_EQ(random.DrawNumber(4), 0);
    EXPECT_EQ(random.seed(), 134775814u);
    // seed 134775814 * 134775813 + 1 mod 2^32 = 3698175007; * 4 / 2^32 = 3.44 -> 3
    EXPECT_EQ(random.DrawNumber(4), 3);
    EXPECT_EQ(random.seed(), 3698175007u);
}

TEST(RandomSource, SeedsWrapModulo2To32AndResultsUseTheUpperHalfOfTheProduct) {
    drill::RandomSource random = Seeded(12345);
    const struct {
        std::uint32_t seed;
        int result;
    } expected[] = {{1655067934u, 3}, {1242767767u, 2}, {342459380u, 0},
                    {2377737157u, 4}, {2721613530u, 5}, {1467157059u, 3}};
    for (const auto& step : expected) {
        EXPECT_EQ(random.DrawNumber(9), step.result);
        EXPECT_EQ(random.seed(), step.seed);
    }
}

TEST(RandomSource, DrawNumberOfOneIsZeroAndStillAdvancesTheSeed) {
    drill::RandomSource random = Seeded(0xDEADBEEFu);
    EXPECT_EQ(random.DrawNumber(1), 0);
    EXPECT_EQ(random.seed(), 1599076012u);
    // The next draws continue from the advanced seed.
    EXPECT_EQ(random.DrawNumber(10), 1);   // seed 757104989
    EXPECT_EQ(random.DrawNumber(49), 28);  // seed 2537454290
    EXPECT_EQ(random.DrawNumber(19), 10);  // seed 2451353115
}

TEST(RandomSource, ReseedTakesTheLow32BitsOfTheClock) {
    drill::RandomSource random([] { return 0x1234567889ABCDEFull; });
    random.ReseedFromClock();
    EXPECT_EQ(random.seed(), 0x89ABCDEFu);
    // Two draws right after the reseed: seeds 771899820 and 2101868637.
    EXPECT_EQ(random.DrawNumber(9), 1);
    EXPECT_EQ(random.DrawNumber(9), 4);
    // The same clock value gives the same numbers again.
    random.ReseedFromClock();
    EXPECT_EQ(random.DrawNumber(9), 1);
    EXPECT_EQ(random.DrawNumber(9), 4);
}

TEST(RandomSource, DefaultClockReseedsFromTheMonotonicCounter) {
    drill::RandomSource random;
    const std::uint64_t before = drill::HighResolutionCounter();
    random.ReseedFromClock();
    const std::uint64_t after = drill::HighResolutionCounter();
    EXPECT_GE(after, before);
    // The seed is the low half of a reading taken between the two.
    const std::uint32_t seed = random.seed();
    if ((before >> 32) == (after >> 32)) {
        EXPECT_GE(seed, static_cast<std::uint32_t>(before));
        EXPECT_LE(seed, static_cast<std::uint32_t>(after));
    }
}

}  // namespace
