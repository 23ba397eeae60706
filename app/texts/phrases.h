// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of problems, start texts and results, shared by what a screen reader is told and what
// the voice says: a text changed here changes both, and the voice's clips are rendered from the
// list these make (voice/phrase_list.cpp). Numbers are half-width decimal, as the labels show.
#pragma once

#include <QString>
#include <QStringList>

namespace phrases {

// The ideographic space between the phrases the voice says one after the other.
inline constexpr char16_t kPause = u'\u3000';

QString Sum(int first, int second);                   // "3 たす 4 は"
QString Combination(int first, int target);           // "3 と いくつ で 10"
QString SheetRow(int row);                            // "7ばん"
QString SheetRowSum(int row, int first, int second);  // "7ばん　3 たす 4 は", kPause between
QString Score(int score);                             // "てんすう 85てん"

// What the main window's start buttons say they begin.
QString StartCombination();  // "くみあわせ基本練習をはじめます"
QString StartRepeat();       // "くりかえし練習をはじめます"
QString StartTest();         // "テストをはじめます"

// The text the speech synthesiser is given for `words`: every run of digits (half- or
// full-width) in kanji numerals (0 as 零), every space (U+0020, U+3000) removed. The synthesiser
// reads Arabic digits as English words and pauses at every space.
QString Spoken(const QString& words);
// `words` split at kPause: the phrases the voice says one after the other (a sheet row's number,
// then its sum).
QStringList Parts(const QString& words);

// 0 to 9999 in kanji numerals, as read aloud: 10 "十", 23 "二十三", 100 "百", 0 "零".
QString KanjiNumber(int number);

}  // namespace phrases
