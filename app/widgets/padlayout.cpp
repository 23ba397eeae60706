// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/padlayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace numberpad {
namespace {

// Sizes the keys from the screen's resolution, then tries pad positions until one fits. KeySide
// turns millimetres into pixels with a floor; Arrange builds each candidate from PadSize and
// returns the first that passes its fits test, with the columns and side that KeyGeometry needs to
// lay the keys out the same way. Nothing is stored between calls.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kFallbackDotsPerInch = 96.0;
constexpr double kSmallestMillimetres = 12.0;
constexpr double kComfortableMillimetres = 15.0;
constexpr int kSmallestPixels = 46;
constexpr int kComfortablePixels = 58;

}  // namespace

int KeySide(double dotsPerInch, bool comfortable) {
    const double millimetres = comfortable ? kComfortableMillimetres : kSmallestMillimetres;
    const int pixels = comfortable ? kComfortablePixels : kSmallestPixels;
    // NaN fails the comparison with 0 and infinity fails isfinite, so both take the fallback too.
    const double dpi =
        dotsPerInch > 0 && std::isfinite(dotsPerInch) ? dotsPerInch : kFallbackDotsPerInch;
    // At 96 per inch, 15 mm is 56.7, rounded up to 57, and the 58-pixel minimum wins; at 200 per
    // inch it is 119, which wins.
    return std::max(pixels, static_cast<int>(std::ceil(millimetres * dpi / kMillimetresPerInch)));
}

QSize PadSize(int columns, int side) {
    // Division rounded up: 11 keys in 3 columns need (11 + 2) / 3 = 4 rows. `columns` must not be
    // 0.
    const int rows = (kKeys + columns - 1) / columns;
    return {2 * kMargin + columns * side + (columns - 1) * kGap,
            2 * kMargin + rows * side + (rows - 1) * kGap};
}

QRect KeyGeometry(int index, int columns, int side) {
    // Three to a row is a telephone's keys: "0" under "8", the erase key beside it.
    const int slot = columns == 3 && index >= 9 ? index + 1 : index;
    // With 3 columns, index 9 takes slot 10, column 1 of row 3, and index 10 takes slot 11; slot 9
    // stays empty.
    const int column = slot % columns;
    const int row = slot / columns;
    return {kMargin + column * (side + kGap), kMargin + row * (side + kGap), side, side};
}

Arrangement Arrange(const QRect& frame, const QRect& available, int comfortableSide,
                    int smallestSide) {
    auto below = [&](int columns, int side) {
        QRect pad(QPoint(), PadSize(columns, side));
        pad.moveTopLeft({frame.center().x() - pad.width() / 2 + 1, frame.bottom() + 1 + kGap});
        // Kept on the screen sideways: the window may stand near an edge.
        pad.moveLeft(std::clamp(pad.left(), available.left(),
                                std::max(available.left(), available.right() + 1 - pad.width())));
        return pad;
    };
    auto beside = [&](int columns, int side, bool right) {
        QRect pad(QPoint(), PadSize(columns, side));
        const int left = right ? frame.right() + 1 + kGap : frame.left() - kGap - pad.width();
        pad.moveTopLeft({left, frame.center().y() - pad.height() / 2 + 1});
        // The inner max keeps the upper bound from falling under the lower one, which std::clamp
        // does not allow, when the pad is taller than the available area.
        pad.moveTop(std::clamp(pad.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - pad.height())));
        return pad;
    };
    auto fits = [&](const QRect& pad) { return available.contains(pad) && !pad.intersects(frame); };
    for (const int side : {comfortableSide, smallestSide}) {
        if (const QRect pad = below(kKeys, side); fits(pad)) {
            return {pad, kKeys, side, true};
        }
        for (const int columns : {3, 2, 1}) {
            if (columns < 3 && side != smallestSide) {
                continue;
            }
            for (const bool right : {true, false}) {
                if (const QRect pad = beside(columns, side, right); fits(pad)) {
                    return {pad, columns, side, true};
                }
            }
        }
        // A screen too narrow for the row and for a column beside, and tall (a phone's page).
        if (const QRect pad = below(3, side); side == smallestSide && fits(pad)) {
            return {pad, 3, side, true};
        }
    }
    QRect pad = below(kKeys, smallestSide);
    // The min can move the pad up but not down, so it may now cover part of the frame; hence
    // `clear` is returned false.
    pad.moveTop(std::min(pad.top(), available.bottom() + 1 - pad.height()));
    return {pad, kKeys, smallestSide, false};
}

}  // namespace numberpad
