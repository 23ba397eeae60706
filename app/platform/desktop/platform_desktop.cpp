// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/platform.h"

#include <QApplication>
#include <QInputDevice>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "speech/clipbook.h"
#include "speech/speech.h"
#include "speech/voiceoutput.h"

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

bool ScreenResizesUnderWindows() {
    return false;
}

bool TouchScreen() {
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.cbegin(), devices.cend(), [](const QInputDevice* device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

int PadKeySide() {
    return 0;
}

void EndWhenLastWindowCloses(QApplication& app) {
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
}

std::unique_ptr<Speech> MakeVoice(std::function<bool()> listening) {
    // The built-in index is read at the first utterance or the voice's preparation, after the
    // main window's first frame.
    return std::make_unique<Speech>(Speech::ClipSource(ClipBook::Embedded), SystemVoiceOutput,
                                    std::move(listening));
}

}  // namespace platform
