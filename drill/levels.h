// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Levels, combination targets and the number draws built on the random source.
//
// The level table below is the one place that says what a level is: the Level of each item of the
// two level choices, the operand limit handed to DrawNumber, and whether a repeat round shows
// counting pictures. Everything else reads it; the items' captions are the main window's, one for
// each row (app/windows/mainwindow.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "random.h"

namespace drill {

struct LevelRow {
    std::int32_t level;
    std::int32_t operandLimit;  // numbers are drawn from 1 to this limit
    bool countingPictures;      // a repeat round at this level shows counting pictures
};

// Row i is the level choice's item i; any item index past the last row means the last row.
inline constexpr std::array<LevelRow, 4> kLevels = {{
    {1, 4, true},
    {2, 9, false},
    {3, 19, false},
    {4, 49, false},
}};

// The row of a Level; a level outside the table is treated as the last row, the same fallback
// the level choice uses.
const LevelRow& RowOfLevel(std::int32_t level);

// Level for the selected item of a level choice; every index past the table's gives the last.
std::int32_t LevelFromItemIndex(int itemIndex);

// The argument handed to DrawNumber for operands: the level's operandLimit.
std::int32_t OperandLimit(std::int32_t level);

// Total of the combination practice for a target choice index (0..7): index + 3, so 3..10.
std::int32_t TargetFromIndex(std::int32_t rensyuIndex);

// DrawNumber(OperandLimit(level)) + 1: one draw from `random`, 1 to the limit.
std::int32_t OperandDraw(RandomSource& random, std::int32_t level);

// For target N: N - DrawNumber(N), one draw from `random`, 1 to N. The child then finds N minus
// this number.
std::int32_t PartnerDraw(RandomSource& random, std::int32_t target);

// The redraw rule: calls draw() and calls it again, as often as needed, while the result equals
// the number that currently stands in that place on screen.
template <typename Draw>
std::int32_t DrawAvoiding(std::int32_t shown, Draw&& draw) {
    std::int32_t candidate = draw();
    while (candidate == shown) {
        candidate = draw();
    }
    return candidate;
}

}  // namespace drill
