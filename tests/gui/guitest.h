// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared set-up and helpers of the window tests: the program's look, a fresh set of its three
// windows for every test function, typing as a keyboard does, and a recorder for the error box.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include "mainform.h"
#include "modal.h"
#include "program.h"
#include "rensyudisp.h"
#include "style.h"

namespace guitest {

// Once per test executable, before any window exists: the look and the program icon.
inline void SetUpApplication() {
    style::SetupApplication(*qApp);
    style::SetProgramIcon(*qApp);
}

// The window system makes `window` the active one, as a window manager does when it is clicked or
// brought to the front.
inline void Activate(QWidget* window) {
    window->activateWindow();
    QCoreApplication::processEvents();
}

// The program as it starts: the three windows made afresh with fresh choices (Level 0), so that no
// test function sees what an earlier one left; the main window shown and active.
inline void FreshProgram() {
    program::DestroyWindows();
    program::CreateWindows();
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    Activate(MainForm);
}

// The control of `window` named `name`; fails the test when there is none of that type.
template <typename T = QWidget>
T* Find(const QWidget* window, const QString& name) {
    T* control = window->findChild<T*>(name);
    if (control == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no control named ") + name), __FILE__, __LINE__);
    }
    return control;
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

// The key that types a character: ASCII digits, letters, blank, '+', '-', '$'; any other character
// (a full-width one) as a key carrying its own code.
inline int KeyFor(QChar c) {
    if (c.isDigit() && c.unicode() < 0x80) {
        return Qt::Key_0 + c.digitValue();
    }
    if (c.isLetter() && c.unicode() < 0x80) {
        return Qt::Key_A + (c.toLower().unicode() - 'a');
    }
    switch (c.unicode()) {
        case ' ':
            return Qt::Key_Space;
        case '+':
            return Qt::Key_Plus;
        case '-':
            return Qt::Key_Minus;
        case '$':
            return Qt::Key_Dollar;
        default:
            return c.unicode();
    }
}

// Types the text key by key, each key pressed and released, into the focused control.
inline void TypeText(QWidget* window, const QString& text) {
    for (QChar c : text) {
        TypeKey(window, static_cast<Qt::Key>(KeyFor(c)));
    }
}

inline void TypeNumber(QWidget* window, int value) {
    TypeText(window, QString::number(value));
}

// The right answer of the problem the practice window shows, read from its labels.
inline int RightAnswer(const TRensyuForm* form) {
    const int first = form->number1->text().toInt();
    return form->round().kind() == drill::PracticeKind::Repeat
               ? first + form->number2->text().toInt()
               : form->lbkekka->text().toInt() - first;
}

// Types the right answer of the problem now shown into the practice window.
inline void AnswerRight(TRensyuForm* form) {
    TypeNumber(form, RightAnswer(form));
}

struct ErrorReport {
    QWidget* parent;
    QString text;
};

// Records the error box instead of showing it while it lives. A real box takes the keyboard focus
// while it is up and gives it back when the child dismisses it, so the keys that follow never meet
// a press the box swallowed; the recorder moves the focus out and back in the same way.
class ErrorRecorder {
  public:
    ErrorRecorder() {
        modal::SetErrorRunner([this](QWidget* parent, const QString& text) {
            reports.append({parent, text});
            if (QWidget* focus = QApplication::focusWidget()) {
                focus->clearFocus();
                focus->setFocus(Qt::ActiveWindowFocusReason);
            }
        });
    }
    ~ErrorRecorder() { modal::SetErrorRunner({}); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    QList<ErrorReport> reports;
};

// The real error box now open over the program, or nullptr (and a failed test) when there is none.
inline QMessageBox* OpenErrorBox() {
    QApplication::processEvents();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        QTest::qFail("no error box is open", __FILE__, __LINE__);
        return nullptr;
    }
    return box;
}

}  // namespace guitest
