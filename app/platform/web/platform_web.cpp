// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/web/clipchunks.h"
#include "platform/web/webaudio.h"
#include "speech/clipbook.h"
#include "speech/speech.h"
#include "speech/voiceoutput.h"

namespace {

// The voice's clips: the index and the chunk table are built into the program (a resource under
// :/fuwariko/voice), the chunks of samples are files of the site, voice/NAME, each fetched when an
// utterance first wants it (the page's service worker keeps what was fetched).
QByteArray VoiceFile(const char* name) {
    QFile file(QStringLiteral(":/fuwariko/voice/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// clang-format off
// Where no service worker controls the page yet (the first visit, while the worker installs), the
// page keeps the chunk in the worker's cache of chunks itself (web/sw.js), so that it is there
// offline too.
EM_JS(void, fuwariko_fetch_chunk, (int chunk, const char* name, int length), {
    const url = 'voice/' + new TextDecoder().decode(HEAPU8.slice(name, name + length));
    const kept = navigator.serviceWorker && navigator.serviceWorker.controller === null &&
        globalThis.caches;
    const fetched = !kept ? fetch(url) : caches.open('fuwariko-voice').then(cache =>
        cache.match(url).then(found => found || fetch(url).then(response => {
            if (!response.ok) return response;
            return cache.put(url, response.clone()).then(() => response, () => response);
        })));
    fetched.then(response => {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return response.arrayBuffer();
    }).then(bytes => {
        try {
            const place = _fuwariko_chunk_buffer(bytes.byteLength);
            HEAPU8.set(new Uint8Array(bytes), place);
            _fuwariko_chunk_arrived(chunk, bytes.byteLength);
        } catch (error) {
            // The program has ended meanwhile.
        }
    }, error => {
        console.warn(String(error));
        try { _fuwariko_chunk_failed(chunk); } catch (ended) {}
    });
});
// clang-format on

struct WebVoice {
    WebVoice()
        : index(VoiceFile("clips.index")),
          chunks(VoiceFile("chunks.txt"),
                 [](int chunk, const QString& name) {
                     const QByteArray bytes = name.toUtf8();
                     fuwariko_fetch_chunk(chunk, bytes.constData(), int(bytes.size()));
                 }),
          book(index, chunks.samples()) {}

    QByteArray index;
    ClipChunks chunks;
    ClipBook book;
    std::vector<char> arriving;  // where the page puts a fetched chunk's bytes
};

WebVoice& Voice() {
    static WebVoice voice;
    return voice;
}

// clang-format off
// Tells the page whether an exercise is open, as the event "fuwariko-exercise" on its window with
// detail.open: the page takes a new version of itself only while none is (packaging/web/index.html).
EM_JS(void, fuwariko_exercise_open, (int open), {
    window.dispatchEvent(new CustomEvent('fuwariko-exercise', { detail: { open: !!open } }));
});
// clang-format on

// An exercise is a window shown modally over the main window (the practice window, the test
// sheet), open from its showing to its hiding; the page hears of each change, once.
class ExerciseWatch : public QObject {
  public:
    using QObject::QObject;

    static void Watch(QWidget* window) {
        static ExerciseWatch* watch = new ExerciseWatch(qApp);
        if (!window->property(kWatched).toBool()) {
            window->setProperty(kWatched, true);
            window->installEventFilter(watch);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            // Once the showing or hiding is done, so that the window counts as it now stands.
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static constexpr const char* kWatched = "fuwarikoExerciseWatched";

    void Report() {
        bool open = false;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            open =
                open || (window->isVisible() && window->windowModality() == Qt::ApplicationModal);
        }
        if (open != open_) {
            open_ = open;
            fuwariko_exercise_open(open ? 1 : 0);
        }
    }

    bool open_ = false;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* fuwariko_chunk_buffer(int bytes) {
    Voice().arriving.resize(bytes > 0 ? bytes : 0);
    return Voice().arriving.data();
}

EMSCRIPTEN_KEEPALIVE void fuwariko_chunk_arrived(int chunk, int bytes) {
    WebVoice& voice = Voice();
    voice.chunks.Arrived(chunk, QByteArrayView(voice.arriving.data(),
                                               qMin<qsizetype>(bytes, voice.arriving.size())));
}

EMSCRIPTEN_KEEPALIVE void fuwariko_chunk_failed(int chunk) {
    Voice().chunks.Failed(chunk);
}

}  // extern "C"

namespace platform {

QString ProgramPath() {
    return QStringLiteral("fuwariko");
}

void ShowWindow(QWidget* window) {
    // The wasm platform shows every window full screen unless asked for its normal state. It also
    // activates the window before its controls count as shown, and the activation then gives the
    // focus to the first control of the tab order instead of the one the window chose: that one
    // has it again afterwards.
    const QPointer<QWidget> chosen = window->focusWidget();
    if (window->windowModality() == Qt::ApplicationModal) {
        ExerciseWatch::Watch(window);
    }
    window->showNormal();
    if (chosen != nullptr && window->focusWidget() != chosen && chosen->isVisible() &&
        chosen->isEnabled()) {
        chosen->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool CaptionsInOwnFrames() {
    return true;
}

bool ScreenResizesUnderWindows() {
    return true;
}

bool TouchScreen() {
    using emscripten::val;
    const val coarse =
        val::global("window").call<val>("matchMedia", std::string("(pointer: coarse)"));
    return coarse["matches"].as<bool>() || val::global("navigator")["maxTouchPoints"].as<int>() > 0;
}

double PixelsPerInch(const QWidget*) {
    return 0;
}

int PadKeySide() {
    // Set by the page's fit before it gives the screen its new size; 0 while it shows no pad.
    const emscripten::val side = emscripten::val::global("window")["fuwariko_pad_key_side"];
    return side.isNumber() ? side.as<int>() : 0;
}

void EndWhenLastWindowCloses(QApplication& app) {
    // Quitting the loop would leave it through its frame, which the page's event loop has long
    // since given back: the program ends without it.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, [] { emscripten_force_exit(0); });
}

std::unique_ptr<Speech> MakeVoice(std::function<bool()> listening) {
    WebVoice& voice = Voice();
    if (voice.book.size() == 0 || voice.chunks.count() == 0) {
        return nullptr;
    }
    WakeAudioAtTheFirstGesture();
    return std::make_unique<Speech>(voice.book, SystemVoiceOutput, std::move(listening),
                                    &voice.chunks);
}

}  // namespace platform
