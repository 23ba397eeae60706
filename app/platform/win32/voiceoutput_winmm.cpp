// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: the system's own PlaySound, given a whole WAV file in memory and returning at once.

#include <windows.h>
// mmsystem.h takes its types from windows.h.
#include <mmsystem.h>

#include <QtEndian>
#include <cstring>

#include "speech/voiceoutput.h"

namespace {

// A RIFF WAVE file of kSampleRate mono 16-bit PCM around `pcm`.
QByteArray WaveFile(const QByteArray& pcm) {
    QByteArray file(44, '\0');
    char* header = file.data();
    const auto put32 = [header](int at, quint32 value) { qToLittleEndian(value, header + at); };
    const auto put16 = [header](int at, quint16 value) { qToLittleEndian(value, header + at); };
    std::memcpy(header, "RIFF", 4);
    put32(4, static_cast<quint32>(36 + pcm.size()));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // one channel
    put32(24, VoiceOutput::kSampleRate);
    put32(28, VoiceOutput::kSampleRate * 2);  // bytes a second
    put16(32, 2);                             // bytes a sample
    put16(34, 16);                            // bits a sample
    std::memcpy(header + 36, "data", 4);
    put32(40, static_cast<quint32>(pcm.size()));
    return file + pcm;
}

class PlaySoundOutput : public VoiceOutput {
  public:
    // The first sound of a process comes up to a second late; a short silence played now opens
    // the device before the first word.
    PlaySoundOutput() { Play(QByteArray(kSampleRate / 10 * 2, '\0')); }

    ~PlaySoundOutput() override { Stop(); }

    // A new sound stops the one playing by itself. Stopping it first with a separate call made
    // Wine now and then drop the new sound, or start it broken.
    void Play(const QByteArray& pcm) override {
        if (pcm.isEmpty()) {
            Stop();
            return;
        }
        // PlaySound reads the file from memory while it plays, and the sound it replaces may
        // still be read until the call returns: both are kept until the next call.
        previous_ = std::move(playing_);
        playing_ = WaveFile(pcm);
        PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.constData()), nullptr,
                   SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

    void Stop() override {
        // Returns once the sound has stopped and its memory is no longer read.
        PlaySoundW(nullptr, nullptr, 0);
        playing_.clear();
        previous_.clear();
    }

  private:
    QByteArray playing_;
    QByteArray previous_;
};

}  // namespace

std::unique_ptr<VoiceOutput> SystemVoiceOutput() {
    return std::make_unique<PlaySoundOutput>();
}
