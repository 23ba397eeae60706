// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "practice.h"

#include "intconv.h"
#include "levels.h"
#include "ranks.h"

namespace drill {

void PracticeRound::StartRepeat(std::int32_t level) {
    random_.ReseedFromClock();
    kind_ = PracticeKind::Repeat;
    level_ = level;
    progress_ = 0;
    first_ = OperandDraw(random_, level_);
    second_ = OperandDraw(random_, level_);
}

void PracticeRound::StartCombination(std::int32_t rensyuIndex) {
    random_.ReseedFromClock();
    kind_ = PracticeKind::Combination;
    progress_ = 0;
    second_ = 0;
    target_ = TargetFromIndex(rensyuIndex);
    first_ = PartnerDraw(random_, target_);
}

std::int32_t PracticeRound::expected() const {
    return kind_ == PracticeKind::Repeat ? first_ + second_ : target_ - first_;
}

bool PracticeRound::countingPictures() const {
    return kind_ == PracticeKind::Repeat && RowOfLevel(level_).countingPictures;
}

CheckOutcome PracticeRound::Check(std::string_view answer) {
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
        NextSumProblem();
    } else {
        NextPartnerProblem();
    }
    // The next problem is drawn before the count goes up, so even the tenth right answer replaces
    // the numbers just answered.
    ++progress_;
    return complete() ? CheckOutcome::Complete : CheckOutcome::Right;
}

void PracticeRound::NextSumProblem() {
    random_.ReseedFromClock();
    const std::int32_t level = level_;
    // Each draw advances the shared seed, so swapping this with the next draw would give other
    // problems for the same clock reading.
    std::int32_t secondCandidate = OperandDraw(random_, level);
    first_ = DrawAvoiding(first_, [this, level] { return OperandDraw(random_, level); });
    // Ends only if the level can give an operand other than second_. Each number is compared with
    // its own place only, so 3 + 4 may be followed by 4 + 3.
    while (secondCandidate == second_) {
        secondCandidate = OperandDraw(random_, level);
    }
    second_ = secondCandidate;
}

void PracticeRound::NextPartnerProblem() {
    const std::int32_t target = target_;
    first_ = DrawAvoiding(first_, [this, target] { return PartnerDraw(random_, target); });
}

void PracticeRound::Reset() {
    // kind_ and target_ stay, so expected() becomes 0 after a repeat round and target_ after a
    // combination round.
    first_ = 0;
    second_ = 0;
    progress_ = 0;
}

Rank RankFor(std::int32_t elapsedSeconds) {
    Rank rank;
    for (const RankRow& row : kRanks) {
        // There is no early exit: 25 seconds is below the first eight thresholds, 100 down to 30,
        // so awards ends at 8 and place, overwritten by each row met, at 3.
        if (elapsedSeconds < row.below) {
            rank.awards += 1;
            rank.place = row.place;
        }
    }
    return rank;
}

}  // namespace drill
