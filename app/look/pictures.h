// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures embedded in the program (sizes in pixels). Each is decoded on first use and kept
// for the rest of the run, so that opening a window or drawing a problem never decodes again.
// Not thread-safe: the GUI thread's alone.
#pragma once

#include <QImage>

namespace pictures {

const QImage& StartGlyph();      // 36 x 18: normal frame left, disabled frame right, olive ground
const QImage& ProgramIcon();     // 32 x 32
const QImage& Counting();        // 70 x 70, the counting fruit
const QImage& Award(int award);  // award pictures 1 to 10, files from the rank table
const QImage& CorrectMark();     // 100 x 100, the red ring

// The program icon at 16, 24, 32 or 48 pixels (32 is ProgramIcon(); other sizes give it too).
const QImage& ProgramIconOfSize(int pixels);
// The close buttons' glyph, 18 x 18 and 36 x 36, with smooth transparency of its own.
const QImage& CloseGlyph();
const QImage& CloseGlyphAt2x();

// Renderings at twice the size, drawn from the same source for screens with two device pixels
// to the point. The ground stays in the bottom-left pixel, so the same colour is see-through.
const QImage& StartGlyphAt2x();   // 72 x 36
const QImage& CountingAt2x();     // 140 x 140
const QImage& CorrectMarkAt2x();  // 200 x 200
// The rendering at twice the size of a picture above that has one (the very image one of the
// functions above returned), or a null image for any other picture. The award pictures have
// none: they are drawn at more than four times the size they are shown at.
const QImage& At2x(const QImage& picture);

}  // namespace pictures
