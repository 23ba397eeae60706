// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page: the browser's own audio. One AudioContext for the page, which outlives a program
// that ends and starts again in it; each utterance is an AudioBufferSourceNode fed the samples.
// A browser keeps a new context suspended until the child first presses a key or touches the
// page: the page's listeners resume it then, in that very event, before the program sees it, and
// what is played meanwhile starts once the context runs.

#include <emscripten/emscripten.h>

#include <cstdint>

#include "speech/voiceoutput.h"

namespace {

// clang-format off
EM_JS(void, fuwariko_audio_open, (), {
    const voice = globalThis.fuwarikoVoice || (globalThis.fuwarikoVoice = {});
    if (voice.context) return;
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return;
    try {
        // The larger buffers of 'playback' ride out a loaded machine's stalls without gaps in
        // the sound; a child does not notice the few tens of milliseconds they add.
        voice.context = new Context({ latencyHint: 'playback' });
    } catch (error) {
        return;
    }
    // A sound device that has just started may stutter for a moment under load: what is played
    // before the context has run for a little while waits for that (voice.settled).
    voice.settled = null;
    voice.steady = false;
    const resume = () => {
        if (voice.context.state === 'running') return;
        voice.steady = false;
        voice.settled = voice.context.resume()
            .then(() => new Promise(settle => setTimeout(settle, 150)))
            .then(() => { voice.steady = voice.context.state === 'running'; }, () => {});
    };
    // The events that count as the user's own gesture in Chromium and WebKit.
    for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend', 'click']) {
        globalThis.addEventListener(type, resume, { capture: true, passive: true });
    }
});

EM_JS(void, fuwariko_audio_play, (const std::int16_t* samples, int count, int rate), {
    const voice = globalThis.fuwarikoVoice;
    if (!voice || !voice.context) return;
    if (voice.source) {
        voice.source.onended = null;
        try { voice.source.stop(); } catch (error) {}
        voice.source.disconnect();
        voice.source = null;
    }
    if (count <= 0) return;
    const buffer = voice.context.createBuffer(1, count, rate);
    const channel = buffer.getChannelData(0);
    // A copy, so that the samples need no alignment of their own in the program's memory.
    const pcm = new Int16Array(HEAPU8.slice(samples, samples + 2 * count).buffer);
    for (let i = 0; i < count; ++i) channel[i] = pcm[i] / 32768;
    const source = voice.context.createBufferSource();
    source.buffer = buffer;
    source.connect(voice.context.destination);
    source.onended = () => {
        if (voice.source === source) {
            source.disconnect();
            voice.source = null;
        }
    };
    voice.source = source;
    if (voice.steady || !voice.settled) {
        source.start();
    } else {
        voice.settled.then(() => {
            if (voice.source === source) source.start();
        });
    }
});
// clang-format on

class WebAudioOutput : public VoiceOutput {
  public:
    WebAudioOutput() { fuwariko_audio_open(); }
    ~WebAudioOutput() override { Stop(); }

    void Play(const QByteArray& pcm) override {
        fuwariko_audio_play(reinterpret_cast<const std::int16_t*>(pcm.constData()),
                            static_cast<int>(pcm.size() / 2), kSampleRate);
    }

    void Stop() override { fuwariko_audio_play(nullptr, 0, kSampleRate); }
};

}  // namespace

std::unique_ptr<VoiceOutput> SystemVoiceOutput() {
    return std::make_unique<WebAudioOutput>();
}
