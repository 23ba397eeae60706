// Shared set-up of the window tests: the program's look, its three windows, and modal showing
// that returns at once so that a test can go on driving the window it opened.
#pragma once

#include <QApplication>
#include <QtTest>

#include "modal.h"
#include "program.h"
#include "style.h"

namespace guitest {

inline void SetUpProgram() {
    style::SetupApplication(*qApp);
    modal::SetModalRunner(modal::ShowModalWithoutWaiting);
    program::CreateWindows();
}

// Sends a key press and its release through the window system, as a keyboard does: the focused
// widget gets them, after the window's shortcuts have had their say.
inline void TypeKey(QWidget* window, Qt::Key key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* handle = window->window()->windowHandle();
    QTest::keyPress(handle, key, modifiers);
    if (QWindow* focus = QGuiApplication::focusWindow()) {
        handle = focus;
    }
    QTest::keyRelease(handle, key, modifiers);
}

}  // namespace guitest
