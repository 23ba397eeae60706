// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random.h"

#include <chrono>

namespace drill {

std::int32_t RandomSource::DrawNumber(std::int32_t n) {
    seed_ = seed_ * 134775813u + 1u;  // unsigned arithmetic wraps modulo 2^32
    // The product needs 64 bits because its high half is the result: a stepped seed of 0x80000000
    // with n = 10 gives 5 * 2^32, so 5 is returned.
    const std::uint64_t product = static_cast<std::uint64_t>(seed_) *
                                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(n));
    return static_cast<std::int32_t>(product >> 32);
}

void RandomSource::ReseedFromClock() {
    // Readings that agree in their low 32 bits start the same sequence of draws.
    seed_ = static_cast<std::uint32_t>(clock_() & 0xFFFFFFFFu);
}

std::uint64_t HighResolutionCounter() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace drill
