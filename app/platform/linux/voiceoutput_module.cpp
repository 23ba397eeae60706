// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linux: the system output from the audio sink's module (voiceoutput_qt.cpp, built beside the
// program as FUWARIKO_VOICE_MODULE), loaded at the first call: at the first word wanted or once
// the main window has settled, whichever comes first (program.h). Linked in, Qt Multimedia and
// the sound server's libraries would be loaded and relocated before the main window's first frame.
// A module that is missing or does not load gives the silent output, as a machine without a sound
// device does.

#include <QCoreApplication>
#include <QLibrary>
#include <QtDebug>

#include "speech/voiceoutput.h"

std::unique_ptr<VoiceOutput> SystemVoiceOutput() {
    QLibrary module(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../" FUWARIKO_VOICE_MODULE));
    using Make = VoiceOutput* (*)();
    const auto make = reinterpret_cast<Make>(module.resolve("fuwariko_voice_output"));
    if (make == nullptr) {
        qWarning().noquote() << "no voice:" << module.errorString();
        return SilentVoiceOutput();
    }
    // The module stays loaded: the output's code is in it.
    return std::unique_ptr<VoiceOutput>(make());
}
