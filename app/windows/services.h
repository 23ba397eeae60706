// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows are given from outside their own rules, the one place where tests swap in fakes.
// Each is the real thing by default, but for the voice (none: the windows say nothing) and the
// number pad (hidden until the child asks; the program's start gives the platform's answer).
#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include "random.h"
#include "widgets/accessibility.h"
#include "windows/modal.h"

class QWidget;
class Speech;

struct Services {
    drill::RandomSource::Clock randomClock = drill::HighResolutionCounter;
    // Shows `text` as an error over `parent`.
    std::function<void(QWidget* parent, const QString& text)> reportError = modal::ShowError;
    std::function<bool()> listening = accessibility::Listening;
    // The interval of the practice window's one-second timer.
    std::chrono::milliseconds second{1000};
    // What the windows say aloud (speech.h); owned by whoever gives it, for the windows' life.
    Speech* speech = nullptr;
    // Whether the exercise windows show the number pad while the child has not chosen, asked at
    // each of their showings; empty: not shown.
    std::function<bool()> numberPad;
    // The pad's key side where the platform chooses it (platform::PadKeySide), else 0 or empty:
    // the pad then takes its keys from the logical pixels to the inch of the screen its window
    // stands on (platform::PixelsPerInch; 0 or empty: 96).
    std::function<int()> padKeySide;
    std::function<double(const QWidget* window)> pixelsPerInch;
};
