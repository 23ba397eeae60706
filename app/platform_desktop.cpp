// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QWidget>

#include "numberpad.h"
#include "platform.h"

#include "accessibility.h"
#include "clipbook.h"
#include "speech.h"
#include "voiceoutput.h"

namespace platform {

QString ProgramPath() {
    return QCoreApplication::applicationFilePath();
}

void ShowWindow(QWidget* window) {
    window->show();
}

bool CaptionsInOwnFrames() {
    return false;
}

bool TouchScreen() {
    return numberpad::TouchScreenListed();
}

// quit() makes app.exec() return, so that Run() goes on to free the windows while the application
// still exists.
void EndWhenLastWindowCloses(QApplication& app) {
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
}

// Hands over the function SystemVoiceOutput, not its result: no output is made here, which on
// Windows would already open the sound device.
std::unique_ptr<Speech> MakeVoice() {
    return std::make_unique<Speech>(ClipBook::Embedded(), SystemVoiceOutput,
                                    accessibility::Listening);
}

}  // namespace platform
