// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's one random source: a 32-bit linear congruential generator.
//
// Contract:
//   DrawNumber(n)     seed <- seed * 134775813 + 1 (mod 2^32), then returns floor(seed * n / 2^32),
//                     a value from 0 to n - 1. n must be at least 1; DrawNumber(1) is 0 and still
//                     advances the seed.
//   ReseedFromClock() seed <- the low 32 bits of the clock source's reading.
//
// The clock source defaults to a high-resolution monotonic counter (std::chrono::steady_clock in
// nanoseconds). Tests replace it with SetClockSource() and read or set the seed directly, so every
// draw can be worked out by hand from the formula above.
#pragma once

#include <cstdint>
#include <functional>

namespace drill {

using ClockSource = std::function<std::uint64_t()>;

std::int32_t DrawNumber(std::int32_t n);
void ReseedFromClock();

std::uint32_t Seed();
void SetSeed(std::uint32_t seed);

// Replaces the counter that ReseedFromClock() reads; an empty function restores the default.
void SetClockSource(ClockSource source);
// The default counter: steady_clock's count of nanoseconds.
std::uint64_t HighResolutionCounter();

}  // namespace drill
