// Levels, combination targets and the number draws built on the random source.
//
// Level table (the level choice's item index -> Level -> OperandLimit -> numbers drawn):
//   0 -> 1 -> 4 -> 1..4,  1 -> 2 -> 9 -> 1..9,  2 -> 3 -> 19 -> 1..19,  any other -> 4 -> 49
//   -> 1..49.
// Combination targets: item index 0..7 -> target index + 3, so 3..10.
#pragma once

#include <cstdint>

namespace drill {

// Level for the selected item of a level choice; every index other than 0, 1, 2 gives 4.
std::int32_t LevelFromItemIndex(int itemIndex);

// The argument handed to DrawNumber for operands: 4, 9, 19 or 49 for levels 1 to 4. A level
// outside 1..3 is treated as 4, the same fallback the level choice uses.
std::int32_t OperandLimit(std::int32_t level);

// Total of the combination practice for a target choice index (0..7).
std::int32_t TargetFromIndex(std::int32_t rensyuIndex);

// DrawNumber(OperandLimit(level)) + 1: one draw, 1 to the limit.
std::int32_t OperandDraw(std::int32_t level);

// For target N: N - DrawNumber(N), one draw, 1 to N. The child then finds N minus this number.
std::int32_t PartnerDraw(std::int32_t target);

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
