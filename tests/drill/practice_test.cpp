// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice round's rules: draw order, redraws, the check and the rank.
// Expected draws are worked out by hand from
//   seed <- seed * 134775813 + 1 (mod 2^32),  result = floor(seed * n / 2^32).
#include <gtest/gtest.h>

#include <set>

#include "intconv.h"
#include "practice.h"
#include "random.h"

namespace {

using drill::CheckOutcome;
using drill::PracticeKind;
using drill::PracticeRound;

class PracticeTest : public ::testing::Test {
  protected:
    // The clock's reading; a round reseeds from it.
    std::uint64_t clock = 0;
    // Starts from a seed that the round's first reseed overwrites.
    drill::RandomSource random{[this] { return clock; }, 999};

    // A Level 1 round showing 3 + 1. Reseeded from clock 17: seed 2291188822 -> draw(4) 2 ->
    // first 3; seed 583019951 -> draw(4) 0 -> second 1.
    PracticeRound ThreePlusOne() {
        clock = 17u;
        PracticeRound round(random);
        round.StartRepeat(1);
        return round;
    }
};

// Catches a round start that leaves the reseed to its caller or draws the second number first.
TEST_F(PracticeTest, RepeatStartReseedsThenDrawsFirstThenSecond) {
    const PracticeRound round = ThreePlusOne();
    EXPECT_EQ(round.kind(), PracticeKind::Repeat);
    EXPECT_EQ(round.first(), 3);
    EXPECT_EQ(round.second(), 1);
    EXPECT_EQ(round.expected(), 4);
    EXPECT_EQ(round.progress(), 0);
    EXPECT_EQ(random.seed(), 583019951u);
}

// Catches drawing the first number before the second's first candidate, forgetting the reseed,
// and redrawing against the wrong place.
TEST_F(PracticeTest, NextSumDrawsSecondCandidateFirstThenFirstThenSecondsRedraws) {
    PracticeRound round = ThreePlusOne();
    // Reseed from clock 37, draws of 4 (+1):
    //   seed  691737786 -> 0 -> 1: second's candidate, equals the shown 1
    //   seed 3131527075 -> 2 -> 3: first's candidate, equals the shown 3, drawn again
    //   seed 2137823792 -> 1 -> 2: first becomes 2
    //   seed 3458188017 -> 3 -> 4: second's candidate drawn again, second becomes 4
    clock = 37u;
    EXPECT_EQ(round.Check("4"), CheckOutcome::Right);
    EXPECT_EQ(round.first(), 2);
    EXPECT_EQ(round.second(), 4);
    EXPECT_EQ(round.progress(), 1);
    EXPECT_EQ(random.seed(), 3458188017u);
}

// Catches a reseed in the combination practice and a missing redraw of the shown number.
TEST_F(PracticeTest, CombinationDrawsOnWithoutReseedAndAnswerCanBeZero) {
    // Target 5 from seed 0, draws of 5: seed 1 -> 0, seed 134775814 -> 0, seed 3698175007 -> 4,
    // seed 870078620 -> 1; shown numbers 5 - draw: 5, 5, 1, 4.
    // A reseed from clock 37 would give 5, 2, 3, 1 instead.
    clock = 0u;
    PracticeRound round(random);
    round.StartCombination(2);
    clock = 37u;
    EXPECT_EQ(round.kind(), PracticeKind::Combination);
    EXPECT_EQ(round.target(), 5);
    EXPECT_EQ(round.first(), 5);
    EXPECT_EQ(round.expected(), 0);

    EXPECT_EQ(round.Check("0"), CheckOutcome::Right);
    EXPECT_EQ(round.first(), 1);  // the second 5 was drawn again
    EXPECT_EQ(round.Check("4"), CheckOutcome::Right);
    EXPECT_EQ(round.first(), 4);
    EXPECT_EQ(round.progress(), 2);
    EXPECT_EQ(random.seed(), 870078620u);
}

// Catches converting the empty text (which would raise) or treating it as a wrong answer that
// draws anyway.
TEST_F(PracticeTest, EmptyBoxIsNotChecked) {
    PracticeRound round = ThreePlusOne();
    const std::uint32_t seed = random.seed();
    EXPECT_EQ(round.Check(""), CheckOutcome::Empty);
    EXPECT_EQ(round.first(), 3);
    EXPECT_EQ(round.progress(), 0);
    EXPECT_EQ(random.seed(), seed);
}

// A sum of 12 is typed "1" then "2": the "1" is silent, the "12" advances.
TEST_F(PracticeTest, TwoDigitAnswerAdvancesAtItsSecondDigit) {
    // Level 2 from clock 13, draws of 9 (+1): seed 1752085570 -> 3 -> first 4;
    // seed 3509292363 -> 7 -> second 8.
    clock = 13u;
    PracticeRound round(random);
    round.StartRepeat(2);
    ASSERT_EQ(round.first(), 4);
    ASSERT_EQ(round.second(), 8);
    clock = 37u;
    EXPECT_EQ(round.Check("1"), CheckOutcome::Wrong);
    EXPECT_EQ(round.first(), 4);
    EXPECT_EQ(round.progress(), 0);
    EXPECT_EQ(round.Check("12"), CheckOutcome::Right);
    EXPECT_EQ(round.progress(), 1);
}

// Catches a wrong answer that redraws, advances or reseeds.
TEST_F(PracticeTest, WrongAnswerLeavesTheRoundAsItWas) {
    PracticeRound round = ThreePlusOne();
    clock = 37u;
    const std::uint32_t seed = random.seed();
    for (const char* answer : {"5", "0", "-4", "44", "$4x"}) {
        SCOPED_TRACE(answer);
        if (drill::TryStrToInt(answer)) {
            EXPECT_EQ(round.Check(answer), CheckOutcome::Wrong);
        } else {
            EXPECT_THROW(round.Check(answer), drill::ConvertError);
        }
        EXPECT_EQ(round.first(), 3);
        EXPECT_EQ(round.second(), 1);
        EXPECT_EQ(round.progress(), 0);
        EXPECT_EQ(random.seed(), seed);
    }
}

TEST_F(PracticeTest, UnconvertibleAnswerRaisesWithTheBoxText) {
    PracticeRound round = ThreePlusOne();
    for (const char* answer : {"a", "+", " ", "4 ", "\xEF\xBC\x94" /* full-width 4 */}) {
        SCOPED_TRACE(answer);
        try {
            round.Check(answer);
            ADD_FAILURE() << "no error";
        } catch (const drill::ConvertError& error) {
            EXPECT_EQ(error.text(), answer);
        }
        EXPECT_EQ(round.progress(), 0);
    }
    // The conversion also takes blanks in front and a sign.
    EXPECT_EQ(round.Check(" +4"), CheckOutcome::Right);
}

// Catches an off-by-one in the round's length and a complete round that still takes answers.
TEST_F(PracticeTest, TenthRightAnswerCompletesTheRound) {
    clock = 1000;
    PracticeRound round(random);
    round.StartRepeat(2);
    for (int i = 1; i <= 9; ++i) {
        clock += 7919;
        EXPECT_EQ(round.Check(std::to_string(round.expected())), CheckOutcome::Right);
        EXPECT_EQ(round.progress(), i);
        EXPECT_FALSE(round.complete());
    }
    EXPECT_EQ(round.Check(std::to_string(round.expected())), CheckOutcome::Complete);
    EXPECT_TRUE(round.complete());
    EXPECT_EQ(round.progress(), 10);

    const int first = round.first();
    const std::uint32_t seed = random.seed();
    EXPECT_EQ(round.Check(std::to_string(round.expected())), CheckOutcome::Complete);
    EXPECT_EQ(round.progress(), 10);
    EXPECT_EQ(round.first(), first);
    EXPECT_EQ(random.seed(), seed);
}

TEST_F(PracticeTest, ResetEmptiesTheNumbersAndProgressButKeepsTheTarget) {
    PracticeRound round(random);
    round.StartCombination(7);
    round.Check(std::to_string(round.expected()));
    round.Reset();
    EXPECT_EQ(round.first(), 0);
    EXPECT_EQ(round.second(), 0);
    EXPECT_EQ(round.progress(), 0);
    EXPECT_EQ(round.target(), 10);
}

// Over many clock values: the numbers stay within the level's range, the limit itself included,
// and each new number differs from the one that stood in its place.
TEST_F(PracticeTest, EveryNewSumStaysInRangeAndChangesBothNumbers) {
    const struct {
        int level;
        int limit;
    } levels[] = {{1, 4}, {2, 9}, {3, 19}, {4, 49}};
    for (const auto& [level, limit] : levels) {
        SCOPED_TRACE(level);
        clock = static_cast<std::uint64_t>(level);
        PracticeRound round(random);
        round.StartRepeat(level);
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            clock = clock * 6364136223846793005ull + 1442695040888963407ull;
            const int shownFirst = round.first();
            const int shownSecond = round.second();
            if (round.complete()) {
                round.StartRepeat(level);  // a fresh round: its first sum has no redraw rule
                continue;
            }
            round.Check(std::to_string(round.expected()));
            EXPECT_NE(round.first(), shownFirst);
            EXPECT_NE(round.second(), shownSecond);
            EXPECT_GE(round.first(), 1);
            EXPECT_LE(round.first(), limit);
            EXPECT_GE(round.second(), 1);
            EXPECT_LE(round.second(), limit);
            seen.insert(round.first());
            seen.insert(round.second());
        }
        EXPECT_EQ(static_cast<int>(seen.size()), limit);
        EXPECT_EQ(*seen.rbegin(), limit);
    }
}

TEST_F(PracticeTest, CombinationNumbersRunFromOneToTheTargetAndChange) {
    for (int index = 0; index < 8; ++index) {
        const int target = index + 3;
        SCOPED_TRACE(target);
        clock = static_cast<std::uint64_t>(index * 1000 + 1);
        PracticeRound round(random);
        round.StartCombination(index);
        std::set<int> seen{round.first()};
        for (int i = 0; i < 200; ++i) {
            const int shown = round.first();
            if (round.complete()) {
                // A fresh round from another clock reading: its first number has no redraw.
                clock += 7919;
                round.StartCombination(index);
                continue;
            }
            round.Check(std::to_string(round.expected()));
            EXPECT_NE(round.first(), shown);
            EXPECT_GE(round.first(), 1);
            EXPECT_LE(round.first(), target);
            seen.insert(round.first());
        }
        EXPECT_EQ(static_cast<int>(seen.size()), target);
    }
}

// Counting pictures belong to a repeat round at the level table's easiest level only.
TEST_F(PracticeTest, CountingPicturesOnlyInARepeatRoundAtLevelOne) {
    const struct {
        int level;
        bool shown;
    } levels[] = {{1, true}, {2, false}, {3, false}, {4, false}};
    for (const auto& [level, shown] : levels) {
        SCOPED_TRACE(level);
        PracticeRound round(random);
        round.StartRepeat(level);
        EXPECT_EQ(round.countingPictures(), shown);
        round.Check(std::to_string(round.expected()));
        EXPECT_EQ(round.countingPictures(), shown);
    }
}

// Regression: a combination round opened after a Level 1 repeat round showed counting pictures
// once the repeat-kind check was left out of the rule; the level stays 1 across it.
TEST_F(PracticeTest, CombinationRoundAfterAnEasyRepeatRoundShowsNoCountingPictures) {
    PracticeRound round = ThreePlusOne();
    ASSERT_TRUE(round.countingPictures());
    round.StartCombination(0);
    EXPECT_FALSE(round.countingPictures());
    round.Check(std::to_string(round.expected()));
    EXPECT_FALSE(round.countingPictures());
}

// Boundaries of the rank table: seconds below 10 earn place 1 with all ten pictures; each ten
// seconds more costs one place and one picture; 100 or more earns nothing.
TEST(RankTest, PlacesAndAwardsAtTheThresholds) {
    const struct {
        int seconds;
        int place;
        int awards;
    } cases[] = {{0, 1, 10}, {9, 1, 10},  {10, 2, 9},  {19, 2, 9},  {20, 3, 8},  {39, 4, 7},
                 {40, 5, 6}, {42, 5, 6},  {59, 6, 5},  {60, 7, 4},  {79, 8, 3},  {80, 9, 2},
                 {89, 9, 2}, {90, 10, 1}, {99, 10, 1}, {100, 0, 0}, {101, 0, 0}, {3600, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const drill::Rank rank = drill::RankFor(c.seconds);
        EXPECT_EQ(rank.place, c.place);
        EXPECT_EQ(rank.awards, c.awards);
    }
}

}  // namespace
