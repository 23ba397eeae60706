// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test sheet: twenty sums at one level, answered in any order, scored out of 100.
//
// Contract:
//   - A sheet draws from the random source it is given, which must outlive it.
//   - Fill(level) reseeds the random source from the clock, then for rows 1 to 20 in order draws
//     first and then second by the operand draw at that level. No redraw rule: equal rows and
//     rows with two equal numbers may occur.
//   - Score(answers) converts each row's answer with the reporting form of the integer
//     conversion; a row is right when it converts and equals first + second. An empty or
//     unconvertible answer only makes its row wrong. score = round(count * 100 / 20).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "random.h"

namespace drill {

struct SheetRow {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

struct SheetScore {
    std::array<bool, 20> right{};
    int count = 0;
    int score = 0;
};

class TestSheet {
  public:
    static constexpr int kRows = 20;

    explicit TestSheet(RandomSource& random) : random_(random) {}

    void Fill(std::int32_t level);
    SheetScore Score(const std::array<std::string, kRows>& answers) const;

    const std::array<SheetRow, kRows>& rows() const { return rows_; }

  private:
    RandomSource& random_;
    std::array<SheetRow, kRows> rows_{};
};

}  // namespace drill
