// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words the windows give their problems, start texts and results, shared by what a screen
// reader is told and what the program's voice says: a text changed here changes both, and the
// voice's clips are rendered from the list these functions make (voice/phrase_list.cpp).
//
// Contract:
//   - Sum(3, 4) is "3 たす 4 は", Combination(3, 10) "3 と いくつ で 10", SheetRow(7) "7ばん",
//     SheetRowSum(7, 3, 4) "7ばん　3 たす 4 は" (an ideographic space between), Score(85)
//     "てんすう 85てん"; numbers in half-width decimal, as the labels show them.
//   - The start texts are what the main window's start buttons say they begin.
//   - Spoken(words) is the text the speech synthesiser is given for `words`: every run of digits
//     (half- or full-width) written in kanji numerals (0 as 零), every space (U+0020, U+3000)
//     removed. The synthesiser reads Arabic digits as English words and pauses at every space.
//   - Parts(words) splits `words` at its ideographic spaces: the phrases the voice says one after
//     the other for them (a sheet row's number, then its sum).
#pragma once

#include <QString>
#include <QStringList>

namespace phrases {

inline constexpr char16_t kPause = u'\u3000';

QString Sum(int first, int second);
QString Combination(int first, int target);
QString SheetRow(int row);
QString SheetRowSum(int row, int first, int second);
QString Score(int score);

QString StartCombination();  // "くみあわせ基本練習をはじめます"
QString StartRepeat();       // "くりかえし練習をはじめます"
QString StartTest();         // "テストをはじめます"

QString Spoken(const QString& words);
QStringList Parts(const QString& words);

// 0 to 9999 in kanji numerals, as read aloud: 10 "十", 23 "二十三", 100 "百", 0 "零".
QString KanjiNumber(int number);

}  // namespace phrases
