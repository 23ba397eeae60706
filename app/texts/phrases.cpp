// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/phrases.h"

namespace phrases {

QString Sum(int first, int second) {
    // Each arg() fills the lowest-numbered marker left, so `first` must come before `second`.
    return QStringLiteral("%1 たす %2 は").arg(first).arg(second);
}

QString Combination(int first, int target) {
    return QStringLiteral("%1 と いくつ で %2").arg(first).arg(target);
}

QString SheetRow(int row) {
    return QStringLiteral("%1ばん").arg(row);
}

QString SheetRowSum(int row, int first, int second) {
    return SheetRow(row) + QChar(kPause) + Sum(first, second);
}

QString Score(int score) {
    return QStringLiteral("てんすう %1てん").arg(score);
}

QString StartCombination() {
    return QStringLiteral("くみあわせ基本練習をはじめます");
}

QString StartRepeat() {
    return QStringLiteral("くりかえし練習をはじめます");
}

QString StartTest() {
    return QStringLiteral("テストをはじめます");
}

// Takes one digit per place from the thousands down, skipping zeros: 305 gives 三百 and 五. Zero and
// negatives both give 零.
QString KanjiNumber(int number) {
    static const QString kDigits = QStringLiteral("零一二三四五六七八九");
    if (number <= 0) {
        return kDigits.mid(0, 1);
    }
    // 千, 百 and 十 stand alone for a 1 in their place: 百, not 一百.
    static const QString kPlaces = QStringLiteral("千百十");
    // Parallel to kPlaces: entry i is the value of character i.
    static const int kValues[] = {1000, 100, 10};
    QString text;
    for (int i = 0; i < 3; ++i) {
        const int digit = number / kValues[i] % 10;
        if (digit > 1) {
            text += kDigits.at(digit);
        }
        if (digit > 0) {
            text += kPlaces.at(i);
        }
    }
    // Unlike the higher places, a 1 is written here: 11 is 十一.
    if (number % 10 != 0) {
        text += kDigits.at(number % 10);
    }
    return text;
}

// Gathers digits into a number and writes it when the run ends: "3 たす 14 は" becomes "三たす十四は".
QString Spoken(const QString& words) {
    QString spoken;
    int run = -1;  // the value of the digits read so far, -1 outside a run
    for (const QChar c : words) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c.unicode() - u'0';
        } else if (c >= u'０' && c <= u'９') {
            digit = c.unicode() - u'０';
        }
        if (digit >= 0) {
            // Starting from 0, not -1, lets a lone 0 count as a run; "14" goes 1, then 1 * 10 + 4.
            run = (run < 0 ? 0 : run * 10) + digit;
            continue;
        }
        if (run >= 0) {
            spoken += KanjiNumber(run);
            run = -1;
        }
        // A space has already ended the run above, so "3 4" gives 三四, not 三十四.
        if (c != u' ' && c != QChar(kPause)) {
            spoken += c;
        }
    }
    // Words ending in a digit, as Combination() makes, still have a run to write.
    if (run >= 0) {
        spoken += KanjiNumber(run);
    }
    return spoken;
}

QStringList Parts(const QString& words) {
    return words.split(QChar(kPause), Qt::SkipEmptyParts);
}

}  // namespace phrases
