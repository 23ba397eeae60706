// The rank table: what a practice round earns by the seconds it took. It is the one place for the
// thresholds, the title texts, the award pictures (file, animal, place on the window) and their
// number; the rules and the practice window both read it.
//
// Rows are tested in this order. For every row whose threshold the seconds are below, award
// picture `award` is shown and the title text is overwritten with the row's text, so the smallest
// threshold met decides the text. At 100 seconds or more no row applies: no picture, the title
// keeps the practice's name.
#pragma once

#include <array>
#include <cstdint>

namespace drill {

struct RankRow {
    std::int32_t below;   // seconds below this earn the row
    int place;            // 1 (fastest) to 10
    const char* text;     // the title text of that place, UTF-8, leading ideographic spaces kept
    int award;            // the award picture the row adds, 1 to 10
    const char* picture;  // its embedded file
    const char* animal;   // the costume of the child in it, as a screen reader names it, UTF-8
    int awardLeft;        // its left on the practice window (top 136, 73 x 73)
};

// clang-format off
inline constexpr std::array<RankRow, 10> kRanks = {{
    {100, 10, "１０番　がんばろうね！",       1, "award01.png", "うさぎ",  16},
    { 90,  9, "　９番　もうすこし！",         2, "award02.png", "ぞう",    90},
    { 80,  8, "８番　よくなってきたよ！",     3, "award03.png", "りす",   165},
    { 70,  7, "　　７番　これからだ！",       4, "award04.png", "パンダ", 240},
    { 60,  6, "　６番　いよいよだね！",       5, "award05.png", "ねずみ", 314},
    { 50,  5, "５番　ばんがってるね！",       6, "award06.png", "いぬ",   389},
    { 40,  4, "４番　はやくなったね！",       7, "award07.png", "うし",   464},
    { 30,  3, "　　３番　さすが！",           8, "award08.png", "ねこ",   538},
    { 20,  2, "　２番　おみごと！",           9, "award09.png", "かめ",   613},
    { 10,  1, "　１番　やったね！",          10, "award10.png", "かえる", 688},
}};
// clang-format on

inline constexpr int kAwardCount = static_cast<int>(kRanks.size());

// The row of award picture n (1 to 10); n outside that range gives the nearest end.
const RankRow& RowOfAward(int award);
// The row of place 1 to 10, or nullptr for any other place.
const RankRow* RowOfPlace(int place);

}  // namespace drill
