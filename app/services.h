// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the practice and test sheet windows are given from outside their own rules, each the real
// thing unless said otherwise: the clock the program's random source reseeds from, how an error is
// reported to the child, whether an assistive tool listens, how long a second of the practice
// window's clock lasts, whether the number pad comes with the exercise windows, and the program's
// voice (none unless given: the windows then say nothing).
#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include "accessibility.h"
#include "modal.h"
#include "numberpad.h"
#include "platform.h"
#include "random.h"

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
    // Whether the practice and test sheet windows show the number pad (numberpad.h) while the
    // child has not chosen: asked at each of their showings. By default, where Qt lists a touch
    // screen (a browser: where its pointer is a finger); the command line
    // (program::ServicesFromArguments) may say otherwise.
    std::function<bool()> numberPad = platform::TouchScreen;
};
