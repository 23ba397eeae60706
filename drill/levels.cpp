// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels.h"

namespace drill {

// Looks up the level table and builds single random draws from it: OperandDraw gets its limit
// through OperandLimit and RowOfLevel, while PartnerDraw needs only the target.
const LevelRow& RowOfLevel(std::int32_t level) {
    for (const LevelRow& row : kLevels) {
        if (row.level == level) {
            return row;
        }
    }
    return kLevels.back();
}

std::int32_t LevelFromItemIndex(int itemIndex) {
    // A negative index also selects the last row; testing it before the cast keeps it from
    // becoming a huge unsigned subscript.
    const bool inTable = itemIndex >= 0 && itemIndex < static_cast<int>(kLevels.size());
    return inTable ? kLevels[static_cast<std::size_t>(itemIndex)].level : kLevels.back().level;
}

std::int32_t OperandLimit(std::int32_t level) {
    return RowOfLevel(level).operandLimit;
}

std::int32_t TargetFromIndex(std::int32_t rensyuIndex) {
    return rensyuIndex + 3;
}

std::int32_t OperandDraw(RandomSource& random, std::int32_t level) {
    return random.DrawNumber(OperandLimit(level)) + 1;
}

// For target 10, a drawn 0 gives 10 and a drawn 9 gives 1.
std::int32_t PartnerDraw(RandomSource& random, std::int32_t target) {
    return target - random.DrawNumber(target);
}

}  // namespace drill
