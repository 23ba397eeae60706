// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program-wide choices that the main window's start actions make and the exercises read, and
// the child's choice of the number pad. The program owns one and hands it to each window.
#pragma once

#include <cstdint>
#include <optional>

struct Choices {
    // The level of the repeat practice and the test, 1 to 4; 0 until one of them has been
    // started. Both exercises share it: starting either sets it for both.
    std::int32_t level = 0;
    // The combination practice's choice, 0 to 7; its total is combinationIndex + 3.
    std::int32_t combinationIndex = 0;
    // The child's choice of the number pad, made in an answer box's menu: shown or hidden in both
    // exercise windows for the rest of the run; unset until made, when the windows' services
    // decide.
    std::optional<bool> numberPad;
};
