// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of a practice round: ten right answers, one problem at a time.
//
// A repeat round asks first + second = ?, with both numbers drawn at the current level.
// A combination round asks first + ? = target, for a target of 3 to 10.
//
// Contract:
//   - A round draws from the random source it is given, which must outlive it.
//   - A round owns its whole life: StartRepeat / StartCombination reseed the random source from
//     the clock, keep the level or the target for the rest of the round and draw the first
//     problem without the redraw rule.
//   - Check() is run on every key release in the answer box. It returns Empty for an empty text
//     (nothing is converted), throws ConvertError for a text that does not convert (the round is
//     unchanged), returns Wrong when the value differs from the expected one (the round is
//     unchanged), and otherwise draws the next problem, advances progress and returns Right, or
//     Complete when that was the tenth right answer.
//   - Check() on a complete round changes nothing and returns Complete.
//   - countingPictures() tells whether the problem now asked shows counting pictures: only in a
//     repeat round at a level whose row in the level table says so.
//   - The problem after a right answer: a repeat round reseeds from the clock, draws a candidate
//     for the second number, then the first number with its redraws, then redraws the second; a
//     combination round draws on without reseeding. A redraw avoids the number that stands in the
//     same place now.
#pragma once

#include <cstdint>
#include <string_view>

#include "random.h"

namespace drill {

enum class PracticeKind { Repeat, Combination };

enum class CheckOutcome { Empty, Wrong, Right, Complete };

class PracticeRound {
  public:
    static constexpr std::int32_t kLength = 10;

    explicit PracticeRound(RandomSource& random) : random_(random) {}

    void StartRepeat(std::int32_t level);
    void StartCombination(std::int32_t rensyuIndex);

    CheckOutcome Check(std::string_view answer);

    // Ends the round: no numbers stand on screen and progress returns to 0.
    void Reset();

    PracticeKind kind() const { return kind_; }
    std::int32_t first() const { return first_; }
    std::int32_t second() const { return second_; }
    std::int32_t target() const { return target_; }
    std::int32_t progress() const { return progress_; }
    bool complete() const { return progress_ >= kLength; }
    // The value a right answer must have: first + second, or target - first.
    std::int32_t expected() const;
    bool countingPictures() const;

  private:
    void NextSumProblem();
    void NextPartnerProblem();

    RandomSource& random_;
    PracticeKind kind_ = PracticeKind::Repeat;
    // The level the last repeat round was started at (0 before any); a combination round leaves
    // it as it was, as the program-wide Level is left.
    std::int32_t level_ = 0;
    std::int32_t first_ = 0;
    std::int32_t second_ = 0;
    std::int32_t target_ = 0;
    std::int32_t progress_ = 0;
};

// The rank a round earns by the seconds it took, by the rank table (ranks.h). place is 1 (fastest)
// to 10, or 0 when the round took 100 seconds or more; awards is the number of award pictures
// shown, 11 - place (0 for none).
struct Rank {
    int place = 0;
    int awards = 0;
};

Rank RankFor(std::int32_t elapsedSeconds);

}  // namespace drill
