// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The voice's words and clips: every phrase that any level, practice or score can produce has its
// audio in the program, worked out from the rules themselves (each value a draw can give, forced
// through the random source's seed); the synthesiser's text for the words; and the clip book's
// reading of its index.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "levels.h"
#include "practice.h"
#include "random.h"
#include "speech/clipbook.h"
#include "testsheet.h"
#include "texts/awards.h"
#include "texts/phrases.h"

namespace {

constexpr std::uint32_t kMultiplier = 134775813;

// The seed after which DrawNumber(n) gives `value`: the state it steps to is the least one that
// scales to `value`, and the step is undone by the multiplier's inverse modulo 2^32.
std::uint32_t SeedGiving(std::int32_t n, std::int32_t value) {
    const std::uint64_t next = ((static_cast<std::uint64_t>(value) << 32) + n - 1) / n;
    std::uint32_t inverse = kMultiplier;  // Newton's iteration: right to 3, 6, 12, 24, 48 bits
    for (int i = 0; i < 5; ++i) {
        inverse *= 2 - kMultiplier * inverse;
    }
    return (static_cast<std::uint32_t>(next) - 1) * inverse;
}

std::uint64_t NoClock() {
    return 0;
}

// Every value `draw` gives from a source whose next DrawNumber(n) gives 0, 1, … n - 1.
template <typename Draw>
QSet<std::int32_t> EveryDraw(std::int32_t n, Draw&& draw) {
    QSet<std::int32_t> values;
    for (std::int32_t value = 0; value < n; ++value) {
        drill::RandomSource random(NoClock, SeedGiving(n, value));
        values.insert(draw(random));
    }
    return values;
}

void ExpectSaid(const QString& words) {
    const QByteArray audio = ClipBook::Embedded().Audio(words);
    // 16 kHz 16-bit: a phrase takes from a third of a second to a few seconds.
    EXPECT_GE(audio.size(), 16000 * 2 / 3) << words.toStdString();
    EXPECT_LE(audio.size(), 16000 * 2 * 6) << words.toStdString();
}

TEST(VoicePhrases, TheSeedHelperForcesEachDraw) {
    for (std::int32_t n : {1, 4, 9, 10, 49}) {
        for (std::int32_t value = 0; value < n; ++value) {
            drill::RandomSource random(NoClock, SeedGiving(n, value));
            EXPECT_EQ(random.DrawNumber(n), value) << n;
        }
    }
}

TEST(VoicePhrases, EverySumOfEveryLevelHasItsAudio) {
    for (int item = 0; item < static_cast<int>(drill::kLevels.size()); ++item) {
        const std::int32_t level = drill::LevelFromItemIndex(item);
        const std::int32_t limit = drill::OperandLimit(level);
        const QSet<std::int32_t> operands = EveryDraw(limit, [level](drill::RandomSource& random) {
            return drill::OperandDraw(random, level);
        });
        ASSERT_EQ(operands.size(), limit);
        for (std::int32_t first : operands) {
            for (std::int32_t second : operands) {
                ExpectSaid(phrases::Sum(first, second));
            }
        }
    }
}

TEST(VoicePhrases, EveryCombinationProblemHasItsAudio) {
    for (std::int32_t index = 0; index < 8; ++index) {
        const std::int32_t target = drill::TargetFromIndex(index);
        const QSet<std::int32_t> firsts = EveryDraw(target, [target](drill::RandomSource& random) {
            return drill::PartnerDraw(random, target);
        });
        for (std::int32_t first : firsts) {
            ExpectSaid(phrases::Combination(first, target));
        }
    }
}

TEST(VoicePhrases, EveryRankTextHasItsAudio) {
    QSet<int> places;
    for (std::int32_t seconds = 0; seconds <= 120; ++seconds) {
        const int place = drill::RankFor(seconds).place;
        if (!awards::PlaceText(place).isEmpty()) {
            places.insert(place);
            ExpectSaid(awards::PlaceText(place));
        }
    }
    EXPECT_EQ(places.size(), drill::kAwardCount);
}

TEST(VoicePhrases, EveryScoreAndSheetRowHasItsAudio) {
    drill::RandomSource random;
    drill::TestSheet sheet(random);
    sheet.Fill(4);
    for (int right = 0; right <= drill::TestSheet::kRows; ++right) {
        std::array<std::string, drill::TestSheet::kRows> answers;
        for (int row = 0; row < right; ++row) {
            const drill::SheetRow& sum = sheet.rows()[static_cast<std::size_t>(row)];
            answers[static_cast<std::size_t>(row)] = std::to_string(sum.first + sum.second);
        }
        ExpectSaid(phrases::Score(sheet.Score(answers).score));
    }
    for (int row = 1; row <= drill::TestSheet::kRows; ++row) {
        EXPECT_TRUE(ClipBook::Embedded().Has(phrases::SheetRow(row))) << row;
        // The row is said as its number, a pause, its sum.
        EXPECT_EQ(
            ClipBook::Embedded().Audio(phrases::SheetRowSum(row, 49, 1)),
            ClipBook::Embedded().Audio(QStringList{phrases::SheetRow(row), phrases::Sum(49, 1)}));
    }
}

TEST(VoicePhrases, EveryStartTextHasItsAudio) {
    for (const QString& start :
         {phrases::StartCombination(), phrases::StartRepeat(), phrases::StartTest()}) {
        ExpectSaid(start);
    }
}

// The synthesiser reads Arabic digits as English words and pauses at every space.
TEST(VoicePhrases, SpokenTextHasKanjiNumbersAndNoSpaces) {
    const struct {
        const char* words;
        const char* spoken;
    } cases[] = {
        {"3 たす 4 は", "三たす四は"},
        {"19 たす 49 は", "十九たす四十九は"},
        {"10 と いくつ で 10", "十といくつで十"},
        {"てんすう 100てん", "てんすう百てん"},
        {"てんすう 0てん", "てんすう零てん"},
        {"　　７番　これからだ！", "七番これからだ！"},
        {"１０番　がんばろうね！", "十番がんばろうね！"},
        {"20ばん　11 たす 2 は", "二十ばん十一たす二は"},
        {"テストをはじめます", "テストをはじめます"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phrases::Spoken(QString::fromUtf8(c.words)).toStdString(), c.spoken);
    }
    EXPECT_EQ(phrases::KanjiNumber(1234).toStdString(), "千二百三十四");
    EXPECT_EQ(phrases::KanjiNumber(2011).toStdString(), "二千十一");
}

QByteArray Samples(std::initializer_list<std::int16_t> values) {
    QByteArray bytes;
    for (std::int16_t v : values) {
        bytes.append(static_cast<char>(v & 0xff));
        bytes.append(static_cast<char>((v >> 8) & 0xff));
    }
    return bytes;
}

// A small book: segments shared, composed, out of range, malformed.
TEST(ClipBookTest, ReadsItsIndexAndComposes) {
    const QByteArray samples = Samples({1, 2, 3, 4, 5, 6});
    const QByteArray index =
        "one\t0+2\n"
        "two\t2+1,0+1\n"
        "1ばん\t5+1\n"
        "past the end\t4+3\n"
        "empty\t3+0\n"
        "garbled\t1-2\n"
        "no tab\n";
    const ClipBook book(index, samples);
    EXPECT_EQ(book.size(), 3);
    EXPECT_EQ(book.Audio(QStringLiteral("one")), Samples({1, 2}));
    EXPECT_EQ(book.Audio(QStringLiteral("two")), Samples({3, 1}));
    EXPECT_TRUE(book.Audio(QStringLiteral("past the end")).isEmpty());
    EXPECT_TRUE(book.Audio(QStringLiteral("garbled")).isEmpty());
    EXPECT_TRUE(book.Audio(QStringLiteral("three")).isEmpty());
    const QByteArray pause(ClipBook::kPauseSamples * 2, '\0');
    EXPECT_EQ(book.Audio(QStringList{QStringLiteral("one"), QStringLiteral("two")}),
              Samples({1, 2}) + pause + Samples({3, 1}));
    // Words not in the index are said part by part, or not at all.
    EXPECT_EQ(book.Audio(QStringLiteral("1ばん　one")), Samples({6}) + pause + Samples({1, 2}));
    EXPECT_TRUE(book.Audio(QStringLiteral("1ばん　three")).isEmpty());
    EXPECT_TRUE(book.Audio(QStringList{QStringLiteral("one"), QStringLiteral("three")}).isEmpty());

    // Where each utterance's samples lie, in the order it says them: its audio without the pauses.
    for (const QStringList& words :
         {QStringList{QStringLiteral("two")},
          QStringList{QStringLiteral("one"), QStringLiteral("two")},
          QStringList{QStringLiteral("1ばん　one"), QStringLiteral("two")},
          QStringList{QStringLiteral("1ばん　three")}, QStringList{}}) {
        QByteArray read;
        for (const ClipBook::Segment& segment : book.Segments(words)) {
            read += samples.mid(segment.start * 2, segment.length * 2);
        }
        EXPECT_EQ(read, book.Audio(words).replace(pause, "")) << words.join('|').toStdString();
    }
}

}  // namespace
