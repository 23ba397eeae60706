// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the number pad goes and how its keys lie in it: plain arithmetic on rectangles in logical
// pixels, no widgets, so that the tests check it for any screen and window.
#pragma once

#include <QRect>
#include <QSize>

namespace numberpad {

// The pad's keys in their order: "1" … "9", "0", then erase.
inline constexpr int kKeys = 11;

// The margin round the keys and the gap between two keys, also between the pad and its window.
inline constexpr int kMargin = 8;
inline constexpr int kGap = 6;

// A key's side for `dotsPerInch` logical pixels to the inch of the screen (0: unknown, taken as
// 96): at least 12 mm and 46 pixels (12 mm at 96 per inch); `comfortable`, where there is room,
// 15 mm and at least 58 pixels.
int KeySide(double dotsPerInch, bool comfortable);

// The pad's size for `columns` keys to a row of side `side`.
QSize PadSize(int columns, int side);

// Key `index`'s place in a pad of `columns` keys to a row, rows from the top.
QRect KeyGeometry(int index, int columns, int side);

struct Arrangement {
    QRect geometry;  // the pad's window, in the screen's coordinates
    int columns = kKeys;
    int keySide = 0;
    // False when no arrangement kept clear of the window: the pad is then below it, on the screen.
    bool clear = true;
};

// The first arrangement that fits in `available` (the screen's area for windows) without reaching
// over `frame` (the exercise window with its title bar and borders): one row centred below the
// window; else three keys to a row beside it, right before left, centred on it; each first with
// comfortable keys, then with the smallest; beside it also two and one key to a row, then three
// to a row below it, smallest keys only. Where none fits, one row of the smallest keys below,
// moved up onto the screen.
Arrangement Arrange(const QRect& frame, const QRect& available, int comfortableSide,
                    int smallestSide);

}  // namespace numberpad
