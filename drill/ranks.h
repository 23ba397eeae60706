// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rank table: what a practice round earns by the seconds it took. It holds the rule only: the
// thresholds and the place and award picture each one gives. How a rank is shown (its title text,
// its picture, the animal, the place on the window) is the practice window's, in app/awards.h, one
// row there for each row here.
//
// Rows are tested in this order. For every row whose threshold the seconds are below, award
// picture `award` is shown and the row's place becomes the rank, so the smallest threshold met
// decides the place. At 100 seconds or more no row applies: no picture, no place.
#pragma once

#include <array>
#include <cstdint>

namespace drill {

struct RankRow {
    std::int32_t below;  // seconds below this earn the row
    int place;           // 1 (fastest) to 10
    int award;           // the award picture the row adds, 1 to 10
};

inline constexpr std::array<RankRow, 10> kRanks = {{
    {100, 10, 1},
    {90, 9, 2},
    {80, 8, 3},
    {70, 7, 4},
    {60, 6, 5},
    {50, 5, 6},
    {40, 4, 7},
    {30, 3, 8},
    {20, 2, 9},
    {10, 1, 10},
}};

inline constexpr int kAwardCount = static_cast<int>(kRanks.size());

}  // namespace drill
