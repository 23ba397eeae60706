// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page: the browser's own audio. One AudioContext for the page, which outlives a program
// that ends and starts again in it; each utterance is an AudioBufferSourceNode fed the samples.
// A browser lets a context run only from the child's own gesture (a key, a touch, a click): the
// context is made in the first one, before the program sees it, and played a moment of silence
// then, so that the sound device is already open when the first word comes, often in that very
// gesture. Made without a gesture it would stay suspended, and the browser says so on its
// console.

#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/web/webaudio.h"
#include "speech/voiceoutput.h"

namespace {

// clang-format off
EM_JS(void, fuwariko_audio_listen, (), {
    const voice = globalThis.fuwarikoVoice || (globalThis.fuwarikoVoice = {});
    if (!voice.wake) {
        voice.wake = () => {
            const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
            if (!voice.context && Context) {
                try {
                    // The larger buffers of 'playback' ride out a loaded machine's stalls
                    // without gaps in the sound; a child does not notice the few tens of
                    // milliseconds they add.
                    voice.context = new Context({ latencyHint: 'playback' });
                } catch (error) {
                    return;
                }
            }
            const context = voice.context;
            if (!context) return;
            if (context.state !== 'running') context.resume().catch(() => {});
            if (!voice.warmed) {
                // A silent buffer started in the gesture opens the device at once, and unlocks
                // the audio where a browser wants a sound played in a gesture (Safari on iOS).
                voice.warmed = true;
                const silence = context.createBufferSource();
                silence.buffer = context.createBuffer(1, Math.round(context.sampleRate / 20),
                                                      context.sampleRate);
                silence.connect(context.destination);
                silence.onended = () => silence.disconnect();
                silence.start();
            }
        };
        voice.listening = new WeakSet();
    }
    // The page's own window, and the frame that holds the program's screen, where its keys and
    // touches go: the events of a frame do not reach the page's window.
    const windows = [globalThis];
    for (const element of Module.qtContainerElements || []) {
        const view = element.ownerDocument && element.ownerDocument.defaultView;
        if (view) windows.push(view);
    }
    for (const view of windows) {
        if (voice.listening.has(view)) continue;
        voice.listening.add(view);
        // The events that count as the user's own gesture in Chromium and WebKit.
        for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend', 'click']) {
            view.addEventListener(type, voice.wake, { capture: true, passive: true });
        }
    }
});

EM_JS(void, fuwariko_audio_play, (const std::int16_t* samples, int count, int rate, bool after), {
    const voice = globalThis.fuwarikoVoice;
    if (!voice) return;
    const context = voice.context;
    // Before the child's first gesture there is nothing to play into: the program says nothing
    // until a key or a touch has opened something.
    if (!context) return;
    let at = 0;
    if (after && voice.source && voice.ends > context.currentTime) {
        at = voice.ends;  // straight after what plays, without a gap
    } else if (voice.source || !after) {
        for (const source of voice.playing || []) {
            source.onended = null;
            try { source.stop(); } catch (error) {}
            source.disconnect();
        }
        voice.playing = [];
        voice.source = null;
    }
    if (count <= 0) return;
    const buffer = context.createBuffer(1, count, rate);
    const channel = buffer.getChannelData(0);
    // A copy, so that the samples need no alignment of their own in the program's memory.
    const pcm = new Int16Array(HEAPU8.slice(samples, samples + 2 * count).buffer);
    for (let i = 0; i < count; ++i) channel[i] = pcm[i] / 32768;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = () => {
        source.disconnect();
        voice.playing = (voice.playing || []).filter(playing => playing !== source);
        if (voice.source === source) voice.source = null;
    };
    const start = Math.max(at, context.currentTime);
    source.start(at);
    voice.ends = start + count / rate;
    voice.source = source;
    voice.playing = [...(voice.playing || []), source];
});
// clang-format on

class WebAudioOutput : public VoiceOutput {
  public:
    ~WebAudioOutput() override { Stop(); }

    void Play(const QByteArray& pcm) override { Start(pcm, false); }
    void Append(const QByteArray& pcm) override { Start(pcm, true); }
    void Stop() override { Start(QByteArray(), false); }

  private:
    static void Start(const QByteArray& pcm, bool after) {
        fuwariko_audio_play(reinterpret_cast<const std::int16_t*>(pcm.constData()),
                            static_cast<int>(pcm.size() / 2), kSampleRate, after);
    }
};

}  // namespace

void WakeAudioAtTheFirstGesture() {
    fuwariko_audio_listen();
}

std::unique_ptr<VoiceOutput> SystemVoiceOutput() {
    return std::make_unique<WebAudioOutput>();
}
