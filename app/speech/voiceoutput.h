// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the program's voice is heard: a backend for each platform, each in its own file, and a
// silent one. An output that finds no sound device stays silent and reports nothing.
#pragma once

#include <QByteArray>
#include <memory>

class VoiceOutput {
  public:
    static constexpr int kSampleRate = 16000;

    virtual ~VoiceOutput() = default;
    // Starts `pcm` (kSampleRate, mono, signed 16-bit little-endian) and returns at once; what
    // still played stops first. An empty `pcm` only stops.
    virtual void Play(const QByteArray& pcm) = 0;
    // Starts `pcm` straight after what still plays, as one sound with it, or at once when nothing
    // plays. The voice asks it only of the web page's output, whose samples come later
    // (clipsamples.h); any other output just plays it as Play does.
    virtual void Append(const QByteArray& pcm) { Play(pcm); }
    // Nothing is heard afterwards until the next Play.
    virtual void Stop() = 0;
};

// The platform's own (platform/): Qt Multimedia's audio sink on Linux, in a module loaded at the
// first call (the silent output where it does not load), PlaySound on Windows, the browser's
// audio on the web. It makes its device ready as it is made, since a process's first sound comes
// late otherwise: make it before the first sound is wanted, not in its path.
std::unique_ptr<VoiceOutput> SystemVoiceOutput();

// Hears nothing (voiceoutput_silent.cpp).
std::unique_ptr<VoiceOutput> SilentVoiceOutput();
