// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testsheet.h"

#include "intconv.h"
#include "levels.h"

namespace drill {

void TestSheet::Fill(std::int32_t level) {
    random_.ReseedFromClock();
    for (SheetRow& row : rows_) {
        row.first = OperandDraw(random_, level);
        row.second = OperandDraw(random_, level);
    }
}

SheetScore TestSheet::Score(const std::array<std::string, kRows>& answers) const {
    SheetScore result;
    for (int i = 0; i < kRows; ++i) {
        const auto value = TryStrToInt(answers[i]);
        if (value && *value == rows_[i].first + rows_[i].second) {
            result.right[i] = true;
            ++result.count;
        }
    }
    // round(count * 100 / 20), halves rounded up; with twenty rows this is 5 * count.
    result.score = (result.count * 100 + TestSheet::kRows / 2) / TestSheet::kRows;
    return result;
}

}  // namespace drill
