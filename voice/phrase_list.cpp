// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the list of every phrase the program's voice can say, one a line, which voice/render.py
// renders: the words as the windows say them, a tab, the text the synthesiser is given, and for a
// sum a tab and its two numbers ("3 たす 4 は<TAB>三たす四は<TAB>3 4"). Sums come first, in order
// of their numbers; every phrase comes once.
//
// usage: phrase_list > phrases.tsv
#include <QSet>
#include <QString>
#include <QTextStream>
#include <algorithm>

#include "levels.h"
#include "ranks.h"
#include "testsheet.h"
#include "texts/awards.h"
#include "texts/phrases.h"

namespace {

// The combination practice's target choice has eight items (totals 3 to 10).
constexpr int kTargetItems = 8;

}  // namespace

int main() {
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    QSet<QString> seen;
    auto print = [&](const QString& words, const QString& numbers = {}) {
        if (seen.contains(words)) {
            return;
        }
        seen.insert(words);
        out << words << '\t' << phrases::Spoken(words);
        if (!numbers.isEmpty()) {
            out << '\t' << numbers;
        }
        out << '\n';
    };

    // Operands are drawn from 1 to a level's limit; the sheet and the repeat practice share them.
    int largest = 0;
    for (const drill::LevelRow& row : drill::kLevels) {
        largest = std::max(largest, row.operandLimit);
    }
    for (int first = 1; first <= largest; ++first) {
        for (int second = 1; second <= largest; ++second) {
            print(phrases::Sum(first, second), QStringLiteral("%1 %2").arg(first).arg(second));
        }
    }
    for (int item = 0; item < kTargetItems; ++item) {
        const int target = drill::TargetFromIndex(item);
        for (int first = 1; first <= target; ++first) {
            print(phrases::Combination(first, target));
        }
    }
    print(phrases::StartCombination());
    print(phrases::StartRepeat());
    print(phrases::StartTest());
    for (const drill::RankRow& rank : drill::kRanks) {
        print(awards::PlaceText(rank.place));
    }
    for (int right = 0; right <= drill::TestSheet::kRows; ++right) {
        print(phrases::Score(right * 100 / drill::TestSheet::kRows));
    }
    for (int row = 1; row <= drill::TestSheet::kRows; ++row) {
        print(phrases::SheetRow(row));
    }
    return 0;
}
