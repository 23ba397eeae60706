// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test sheet's fill and scoring. Every expected number is worked out by hand from
//   seed <- seed * 134775813 + 1 (mod 2^32),  result = floor(seed * n / 2^32),
// with an operand being result + 1.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

#include "random.h"
#include "testsheet.h"

namespace {

// The clock reads 0x5_0000040C; its low 32 bits, 1036, become the seed.
constexpr std::uint64_t kClock = 0x50000040Cull;

// The sheet at level 2 (limit 9) after that reseed, row by row (seed after the draw -> operand):
//   row 1:  2188788797 * 9 / 2^32 = 4.59 -> 5,   2439432498 -> 5.11 -> 6
//   row 2:  2958013947 -> 6.20 -> 7,             322697704  -> 0.68 -> 1
//   row 3:  1548190089 -> 3.24 -> 4,             7875502    -> 0.02 -> 1
//   row 4:  3327038055 -> 6.97 -> 7,             775813124  -> 1.63 -> 2
//   row 5:  3141003285 -> 6.58 -> 7,             1684692074 -> 3.53 -> 4
//   ...and so on to row 20: 3419957959 -> 7.17 -> 8, 545305060 -> 1.14 -> 2.
// Worked out with: s=1036; for each of 40 draws: s=(s*134775813+1)%2**32; print((s*9>>32)+1).
const drill::SheetRow kLevel2Rows[20] = {{5, 6}, {7, 1}, {4, 1}, {7, 2}, {7, 4}, {1, 7}, {1, 6},
                                         {1, 7}, {7, 7}, {9, 4}, {5, 2}, {6, 1}, {1, 7}, {2, 2},
                                         {5, 3}, {9, 4}, {7, 3}, {8, 6}, {2, 1}, {8, 2}};
// The seed after the fortieth draw.
constexpr std::uint32_t kSeedAfterFill = 545305060u;

std::array<std::string, drill::TestSheet::kRows> RightAnswers() {
    std::array<std::string, drill::TestSheet::kRows> answers;
    for (int i = 0; i < drill::TestSheet::kRows; ++i) {
        answers[i] = std::to_string(kLevel2Rows[i].first + kLevel2Rows[i].second);
    }
    return answers;
}

class TestSheetTest : public ::testing::Test {
  protected:
    void SetUp() override { sheet.Fill(2); }

    // The clock's reading; every fill reseeds from it.
    std::uint64_t clock = kClock;
    drill::RandomSource random{[this] { return clock; }};
    drill::TestSheet sheet{random};
};

// Catches a fill that draws the second numbers before the first ones, draws per column instead of
// per row, skips the reseed or applies the redraw rule (rows 9 and 14 hold two equal numbers).
TEST_F(TestSheetTest, FillDrawsFirstThenSecondForEachRowAfterOneReseed) {
    for (int i = 0; i < drill::TestSheet::kRows; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(sheet.rows()[i].first, kLevel2Rows[i].first);
        EXPECT_EQ(sheet.rows()[i].second, kLevel2Rows[i].second);
    }
    // Exactly forty draws: no redraws, no extra draw at the end.
    EXPECT_EQ(random.seed(), kSeedAfterFill);
}

// Catches a fill that goes on from the current seed instead of reseeding from the clock.
TEST_F(TestSheetTest, EveryFillReseedsFromTheClock) {
    random = drill::RandomSource([this] { return clock; }, 987654321u);
    sheet.Fill(2);
    EXPECT_EQ(sheet.rows()[0].first, 5);
    EXPECT_EQ(sheet.rows()[0].second, 6);
    EXPECT_EQ(sheet.rows()[19].first, 8);
    EXPECT_EQ(sheet.rows()[19].second, 2);
}

// Catches a fill that ignores its level or uses the wrong limit for it. Same seeds as above:
//   2188788797, 2439432498, 2958013947, 322697704, 1548190089, 7875502
//   limit 4:  2.04 -> 3, 2.27 -> 3, 2.75 -> 3, 0.30 -> 1, 1.44 -> 2, 0.01 -> 1
//   limit 19: 9.68 -> 10, 10.79 -> 11, 13.09 -> 14, 1.43 -> 2, 6.85 -> 7, 0.03 -> 1
//   limit 49: 24.97 -> 25, 27.83 -> 28, 33.75 -> 34, 3.68 -> 4, 17.66 -> 18, 0.09 -> 1
TEST_F(TestSheetTest, FillDrawsAtTheGivenLevel) {
    const struct {
        std::int32_t level;
        drill::SheetRow rows[3];
    } cases[] = {
        {1, {{3, 3}, {3, 1}, {2, 1}}},
        {3, {{10, 11}, {14, 2}, {7, 1}}},
        {4, {{25, 28}, {34, 4}, {18, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        sheet.Fill(c.level);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sheet.rows()[i].first, c.rows[i].first);
            EXPECT_EQ(sheet.rows()[i].second, c.rows[i].second);
        }
    }
}

// At level 1 no row may hold a 5: every answer lies between 2 and 8.
TEST_F(TestSheetTest, LevelOneRowsStayWithinOneToFour) {
    for (std::uint64_t clock : {0ull, 1ull, 0xFFFFFFFFull, 0x89ABCDEFull}) {
        this->clock = clock;
        sheet.Fill(1);
        for (const drill::SheetRow& row : sheet.rows()) {
            EXPECT_GE(row.first, 1);
            EXPECT_LE(row.first, 4);
            EXPECT_GE(row.second, 1);
            EXPECT_LE(row.second, 4);
        }
    }
}

struct ScoreCase {
    const char* name;
    std::map<int, std::string> answers;  // row number (1..20) -> text; every other row empty
    bool othersRight;                    // the rows not listed hold their right answers instead
    std::set<int> right;                 // the rows expected right
    int score;
};

// Names a case by its words in test output; without it GoogleTest prints the struct's raw bytes,
// pointers included, so the CTest names of the cases changed from one run to the next.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

// The sums of the sheet, rows 1 to 20:
//   11 8 5 9 11 8 7 8 14 13 | 7 7 8 4 8 13 10 14 3 10
const ScoreCase kScoreCases[] = {
    {"untouched sheet", {}, false, {}, 0},
    {"seven right, scattered",
     {{1, "11"}, {4, "9"}, {7, "7"}, {9, "14"}, {12, "7"}, {17, "10"}, {20, "10"}, {2, "9"}},
     false,
     {1, 4, 7, 9, 12, 17, 20},
     35},
    {"all right",
     {},
     true,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     100},
    {"one right shows 5", {{3, "5"}}, false, {3}, 5},
    // Row 19 is 2 + 1: a negative answer is wrong even when its digits match.
    {"minus three for 3",
     {{19, "-3"}},
     true,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20},
     95},
    {"12 for 5 + 6",
     {{1, "12"}},
     true,
     {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     95},
    // An empty first row must not stop the scoring of the rows after it.
    {"empty first row",
     {{1, ""}},
     true,
     {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     95},
    // Texts that do not convert: full-width digits, a trailing blank, a lone sign, a lone
    // prefix, letters, a decimal point.
    {"texts that do not convert",
     {{1, "１１"}, {2, "8 "}, {3, "+"}, {4, "$"}, {5, "abc"}, {6, "8.0"}, {7, "7x"}},
     true,
     {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     65},
    // The conversion accepts hexadecimal, a sign and leading blanks, so these are right.
    {"texts that convert to the sum",
     {{1, "$B"}, {2, "0x8"}, {9, "xE"}, {10, "$d"}, {11, "+7"}, {12, "  7"}, {13, "08"}},
     false,
     {1, 2, 9, 10, 11, 12, 13},
     35},
};

class ScoreTable : public TestSheetTest, public ::testing::WithParamInterface<ScoreCase> {};

// Catches a row judged by text instead of by value, a failed conversion that stops or breaks the
// scoring, a mark given to an empty row, and a score that is not five points a row.
TEST_P(ScoreTable, MarksTheRightRowsAndScoresFivePointsEach) {
    const ScoreCase& c = GetParam();
    std::array<std::string, drill::TestSheet::kRows> answers;
    if (c.othersRight) {
        answers = RightAnswers();
    }
    for (const auto& [row, text] : c.answers) {
        answers[row - 1] = text;
    }
    const drill::SheetScore result = sheet.Score(answers);
    for (int i = 0; i < drill::TestSheet::kRows; ++i) {
        EXPECT_EQ(result.right[i], c.right.count(i + 1) == 1) << "row " << i + 1;
    }
    EXPECT_EQ(result.count, static_cast<int>(c.right.size()));
    EXPECT_EQ(result.score, c.score);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreTable, ::testing::ValuesIn(kScoreCases),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 const char ch = *p;
                                 const bool keep = (ch >= 'a' && ch <= 'z') ||
                                                   (ch >= 'A' && ch <= 'Z') ||
                                                   (ch >= '0' && ch <= '9');
                                 name += keep ? ch : '_';
                             }
                             return name;
                         });

// Catches a scoring that remembers marks or counts from the last one: a corrected row gains its
// mark and five points, a row that has become wrong loses its mark.
TEST_F(TestSheetTest, RescoringAfterACorrectionStartsAfresh) {
    std::array<std::string, drill::TestSheet::kRows> answers;
    answers[0] = "12";  // 5 + 6
    answers[1] = "8";   // 7 + 1
    drill::SheetScore first = sheet.Score(answers);
    EXPECT_FALSE(first.right[0]);
    EXPECT_TRUE(first.right[1]);
    EXPECT_EQ(first.score, 5);

    answers[0] = "11";
    drill::SheetScore second = sheet.Score(answers);
    EXPECT_TRUE(second.right[0]);
    EXPECT_TRUE(second.right[1]);
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(second.score, 10);

    answers[1] = "9";
    drill::SheetScore third = sheet.Score(answers);
    EXPECT_TRUE(third.right[0]);
    EXPECT_FALSE(third.right[1]);
    EXPECT_EQ(third.count, 1);
    EXPECT_EQ(third.score, 5);
}

}  // namespace
