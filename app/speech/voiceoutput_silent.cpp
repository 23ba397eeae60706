// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/voiceoutput.h"

namespace {

// Append needs no override: the inherited one goes to Play, which does nothing here, so it stays
// silent too.
class SilentOutput : public VoiceOutput {
  public:
    void Play(const QByteArray&) override {}
    void Stop() override {}
};

}  // namespace

std::unique_ptr<VoiceOutput> SilentVoiceOutput() {
    return std::make_unique<SilentOutput>();
}
