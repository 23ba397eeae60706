// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The random source: a 32-bit linear congruential generator and the clock it reseeds from.
//
// Contract:
//   DrawNumber(n)     seed <- seed * 134775813 + 1 (mod 2^32), then returns floor(seed * n / 2^32),
//                     a value from 0 to n - 1. n must be at least 1; DrawNumber(1) is 0 and still
//                     advances the seed.
//   ReseedFromClock() seed <- the low 32 bits of the clock's reading.
//
// The program makes one source, with HighResolutionCounter as its clock, and hands it to everything
// that draws, so that all draws share one seed. A source made with a clock of known readings (or a
// known seed) gives draws that can be worked out by hand from the formula above.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace drill {

// The default clock: steady_clock's count of nanoseconds.
std::uint64_t HighResolutionCounter();

class RandomSource {
  public:
    using Clock = std::function<std::uint64_t()>;

    // `clock` must not be empty; the seed starts at `seed`.
    explicit RandomSource(Clock clock = HighResolutionCounter, std::uint32_t seed = 0)
        : clock_(std::move(clock)), seed_(seed) {}

    std::int32_t DrawNumber(std::int32_t n);
    void ReseedFromClock();

    std::uint32_t seed() const { return seed_; }

  private:
    Clock clock_;
    std::uint32_t seed_;
};

}  // namespace drill
