#include "practice.h"

#include "intconv.h"
#include "levels.h"
#include "random.h"

namespace drill {

void PracticeRound::StartRepeat(std::int32_t level) {
    kind_ = PracticeKind::Repeat;
    progress_ = 0;
    first_ = OperandDraw(level);
    second_ = OperandDraw(level);
}

void PracticeRound::StartCombination(std::int32_t rensyuIndex) {
    kind_ = PracticeKind::Combination;
    progress_ = 0;
    second_ = 0;
    target_ = TargetFromIndex(rensyuIndex);
    first_ = PartnerDraw(target_);
}

std::int32_t PracticeRound::expected() const {
    return kind_ == PracticeKind::Repeat ? first_ + second_ : target_ - first_;
}

CheckOutcome PracticeRound::Check(std::string_view answer, std::int32_t level) {
    if (complete()) {
        return CheckOutcome::Complete;
    }
    if (answer.empty()) {
        return CheckOutcome::Empty;
    }
    if (StrToInt(answer) != expected()) {
        return CheckOutcome::Wrong;
    }
    if (kind_ == PracticeKind::Repeat) {
        NextSumProblem(level);
    } else {
        NextPartnerProblem();
    }
    ++progress_;
    return complete() ? CheckOutcome::Complete : CheckOutcome::Right;
}

void PracticeRound::NextSumProblem(std::int32_t level) {
    ReseedFromClock();
    std::int32_t secondCandidate = OperandDraw(level);
    first_ = DrawAvoiding(first_, [level] { return OperandDraw(level); });
    while (secondCandidate == second_) {
        secondCandidate = OperandDraw(level);
    }
    second_ = secondCandidate;
}

void PracticeRound::NextPartnerProblem() {
    const std::int32_t target = target_;
    first_ = DrawAvoiding(first_, [target] { return PartnerDraw(target); });
}

void PracticeRound::Reset() {
    first_ = 0;
    second_ = 0;
    progress_ = 0;
}

Rank RankFor(std::int32_t elapsedSeconds) {
    Rank rank;
    // Thresholds 100, 90, ..., 10 in this order: each one the time is below earns one more award
    // picture, and the smallest one met decides the place.
    for (int threshold = 100, place = 10; threshold >= 10; threshold -= 10, --place) {
        if (elapsedSeconds < threshold) {
            rank.awards += 1;
            rank.place = place;
        }
    }
    return rank;
}

}  // namespace drill
