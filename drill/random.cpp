// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random.h"

#include <chrono>
#include <utility>

namespace drill {
namespace {

std::uint32_t g_seed = 0;
ClockSource g_clock;

}  // namespace

std::int32_t DrawNumber(std::int32_t n) {
    g_seed = g_seed * 134775813u + 1u;  // unsigned arithmetic wraps modulo 2^32
    const std::uint64_t product = static_cast<std::uint64_t>(g_seed) *
                                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(n));
    return static_cast<std::int32_t>(product >> 32);
}

void ReseedFromClock() {
    const std::uint64_t reading = g_clock ? g_clock() : HighResolutionCounter();
    g_seed = static_cast<std::uint32_t>(reading & 0xFFFFFFFFu);
}

std::uint32_t Seed() {
    return g_seed;
}

void SetSeed(std::uint32_t seed) {
    g_seed = seed;
}

void SetClockSource(ClockSource source) {
    g_clock = std::move(source);
}

std::uint64_t HighResolutionCounter() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace drill
