// The pictures embedded in the program. Each is decoded on first use and kept for the rest of the
// run, so that opening a window or drawing a problem never decodes again.
#pragma once

#include <QImage>

namespace pictures {

const QImage& StartGlyph();     // 36 x 18: normal frame left, disabled frame right, olive ground
const QImage& ProgramIcon();    // 32 x 32
const QImage& Counting();       // 70 x 70, the counting fruit
const QImage& Award(int rank);  // award pictures 1 to 10
const QImage& CorrectMark();    // 100 x 100, the red ring

}  // namespace pictures
