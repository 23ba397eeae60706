#include "levels.h"

#include "random.h"

namespace drill {

std::int32_t LevelFromItemIndex(int itemIndex) {
    switch (itemIndex) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 3;
        default:
            return 4;
    }
}

std::int32_t OperandLimit(std::int32_t level) {
    switch (level) {
        case 1:
            return 4;
        case 2:
            return 9;
        case 3:
            return 19;
        default:
            return 49;
    }
}

std::int32_t TargetFromIndex(std::int32_t rensyuIndex) {
    return rensyuIndex + 3;
}

std::int32_t OperandDraw(std::int32_t level) {
    return DrawNumber(OperandLimit(level)) + 1;
}

std::int32_t PartnerDraw(std::int32_t target) {
    return target - DrawNumber(target);
}

}  // namespace drill
