// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the practice window shows a rank: for each row of the rank table (drill/ranks.h), in the
// same order, the title text of the row's place, the award picture the row adds (its embedded
// file and the animal whose costume the child wears in it, which is what a screen reader calls
// it) and where that picture stands on the window (top 136, 73 x 73).
#pragma once

#include <QString>
#include <algorithm>
#include <array>

#include "ranks.h"

namespace awards {

struct AwardRow {
    const char* text;  // the title text of the row's place, UTF-8, leading ideographic spaces kept
    const char* picture;  // the award picture's embedded file
    const char* animal;   // UTF-8
    int left;             // the picture's left edge in the practice window
};

// clang-format off
inline constexpr std::array<AwardRow, drill::kAwardCount> kAwardRows = {{
    {"１０番　がんばろうね！",     "award01.png", "うさぎ",  16},
    {"　９番　もうすこし！",       "award02.png", "ぞう",    90},
    {"８番　よくなってきたよ！",   "award03.png", "りす",   165},
    {"　　７番　これからだ！",     "award04.png", "パンダ", 240},
    {"　６番　いよいよだね！",     "award05.png", "ねずみ", 314},
    {"５番　ばんがってるね！",     "award06.png", "いぬ",   389},
    {"４番　はやくなったね！",     "award07.png", "うし",   464},
    {"　　３番　さすが！",         "award08.png", "ねこ",   538},
    {"　２番　おみごと！",         "award09.png", "かめ",   613},
    {"　１番　やったね！",         "award10.png", "かえる", 688},
}};
// clang-format on

// The row index of award picture n (1 to 10); n outside that range gives the nearest end.
inline std::size_t IndexOfAward(int award) {
    return static_cast<std::size_t>(std::clamp(award, 1, drill::kAwardCount) - 1);
}

// The row of award picture n, by IndexOfAward.
inline const AwardRow& OfAward(int award) {
    return kAwardRows[IndexOfAward(award)];
}

// The title text of place 1 to 10; empty for any other place (no rank: the title stays).
inline QString PlaceText(int place) {
    for (std::size_t i = 0; i < drill::kRanks.size(); ++i) {
        if (drill::kRanks[i].place == place) {
            return QString::fromUtf8(kAwardRows[i].text);
        }
    }
    return {};
}

}  // namespace awards
