// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the program's voice is heard: one backend for each platform, each in its own file, and a
// silent one.
//
// Contract:
//   - Play(pcm) starts `pcm` (16 kHz, mono, signed 16-bit little-endian samples) and returns at
//     once; whatever the output still played stops first. An empty `pcm` only stops.
//   - Stop() ends what plays; nothing is heard afterwards until the next Play.
//   - An output that finds no sound device stays silent and reports nothing.
//   - The system output makes its device ready as it is made (the first sound of a process comes
//     late otherwise): make it before the first sound is wanted, not in its path.
#pragma once

#include <QByteArray>
#include <memory>

class VoiceOutput {
  public:
    static constexpr int kSampleRate = 16000;

    virtual ~VoiceOutput() = default;
    virtual void Play(const QByteArray& pcm) = 0;
    virtual void Stop() = 0;
};

// The platform's own: Qt Multimedia's audio sink on Linux (voiceoutput_qt.cpp, a module that
// voiceoutput_module.cpp loads at the first call; the silent output where it does not load),
// Windows' PlaySound from memory (voiceoutput_winmm.cpp).
std::unique_ptr<VoiceOutput> SystemVoiceOutput();

// Hears nothing (voiceoutput_silent.cpp).
std::unique_ptr<VoiceOutput> SilentVoiceOutput();
