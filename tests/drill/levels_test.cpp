// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <set>

#include "levels.h"
#include "random.h"

namespace {

// Checks how indexes map to levels, limits and targets, then the draws that build on those
// numbers. The draw tests start from fixed seeds, so every run sees the same sequence, and
// successive draws share one source, so their order matters. The redraw rule is tested on a
// scripted list instead of a random source.
TEST(LevelTable, ItemIndexToLevelToLimit) {
    // Indexes 7 and -1 are expected to give level 4 and limit 49, just as item 3 does.
    const struct {
        int item;
        int level;
        int limit;
    } table[] = {{0, 1, 4}, {1, 2, 9}, {2, 3, 19}, {3, 4, 49}, {7, 4, 49}, {-1, 4, 49}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(drill::LevelFromItemIndex(row.item), row.level);
        EXPECT_EQ(drill::OperandLimit(drill::LevelFromItemIndex(row.item)), row.limit);
    }
}

TEST(LevelTable, TargetsRunFromThreeToTen) {
    EXPECT_EQ(drill::TargetFromIndex(0), 3);
    EXPECT_EQ(drill::TargetFromIndex(7), 10);
}

TEST(OperandDraw, IsTheDrawPlusOne) {
    // Seed 0 at level 1: draws 0, 0, 3 (worked out in random_test) -> operands 1, 1, 4.
    drill::RandomSource random(drill::HighResolutionCounter, 0);
    EXPECT_EQ(drill::OperandDraw(random, 1), 1);
    EXPECT_EQ(drill::OperandDraw(random, 1), 1);
    EXPECT_EQ(drill::OperandDraw(random, 1), 4);
}

TEST(OperandDraw, EachLevelCoversOneToItsLimitAndNeverMore) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        drill::RandomSource random(drill::HighResolutionCounter,
                                   static_cast<std::uint32_t>(level) * 7919u);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            seen.insert(drill::OperandDraw(random, level));
        }
        const int limit = drill::OperandLimit(level);
        // The set is sorted, so its ends are the smallest and largest draws. With the size check
        // they prove that no number is missing: 1, 4 and four members at level 1.
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), limit);  // Level 1 never shows a 5
        EXPECT_EQ(static_cast<int>(seen.size()), limit);
    }
}

TEST(PartnerDraw, ShownNumberRunsFromOneToTheTarget) {
    // Seed 12345, target 9 (draws 3, 2, 0 by hand): shown 6, 7, 9.
    drill::RandomSource random(drill::HighResolutionCounter, 12345);
    // The shown number is the target less the draw: 9 - 3 = 6.
    EXPECT_EQ(drill::PartnerDraw(random, 9), 6);
    EXPECT_EQ(drill::PartnerDraw(random, 9), 7);
    EXPECT_EQ(drill::PartnerDraw(random, 9), 9);
    for (int target : {3, 10}) {
        std::set<int> answers;
        for (int i = 0; i < 2000; ++i) {
            const int shown = drill::PartnerDraw(random, target);
            ASSERT_GE(shown, 1);
            ASSERT_LE(shown, target);
            answers.insert(target - shown);
        }
        EXPECT_EQ(*answers.begin(), 0);
        EXPECT_EQ(*answers.rbegin(), target - 1);
    }
}

TEST(RedrawRule, DrawsAgainWhileTheCandidateEqualsTheShownNumber) {
    const int draws[] = {5, 5, 5, 2, 5};
    int calls = 0;
    // The three 5s are refused and the 2 is taken on the fourth call, leaving the last 5 unread.
    const int result = drill::DrawAvoiding(5, [&] { return draws[calls++]; });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(calls, 4);
    // Restarts the script, so the next call reads the first 5 and accepts it at once.
    calls = 0;
    EXPECT_EQ(drill::DrawAvoiding(3, [&] { return draws[calls++]; }), 5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
