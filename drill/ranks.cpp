/*
 * Finds a kRanks row by award, clamped to 1 to 10 and used as an index, or by place, null if
 * unmatched.
 */
#include "ranks.h"

namespace drill {

const RankRow& RowOfAward(int award) {
    const int index = award < 1 ? 0 : (award > kAwardCount ? kAwardCount - 1 : award - 1);
    return kRanks[static_cast<std::size_t>(index)];
}

const RankRow* RowOfPlace(int place) {
    for (const RankRow& row : kRanks) {
        if (row.place == place) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace drill
