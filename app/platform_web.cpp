// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform.h"
#include "speech.h"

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
    window->showNormal();
    if (chosen != nullptr && window->focusWidget() != chosen && chosen->isVisible() &&
        chosen->isEnabled()) {
        chosen->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool CaptionsInOwnFrames() {
    return true;
}

bool TouchScreen() {
    using emscripten::val;
    const val coarse =
        val::global("window").call<val>("matchMedia", std::string("(pointer: coarse)"));
    return coarse["matches"].as<bool>() || val::global("navigator")["maxTouchPoints"].as<int>() > 0;
}

void EndWhenLastWindowCloses(QApplication& app) {
    // Quitting the loop would leave it through its frame, which the page's event loop has long
    // since given back: the program ends without it.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, [] { emscripten_force_exit(0); });
}

std::unique_ptr<Speech> MakeVoice() {
    return nullptr;
}

}  // namespace platform
