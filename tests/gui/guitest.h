// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared set-up and helpers of the window tests: the program's look, a fresh set of its three
// windows for every test function, the clock, error report and listening that the windows are
// given, typing as a keyboard does, the ticks of the practice window's clock, and a recorder for
// the error box.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "look/windowlook.h"
#include "platform/platform.h"
#include "program/program.h"
#include "program/startup.h"
#include "random.h"
#include "widgets/radiogroup.h"
#include "windows/choices.h"
#include "windows/mainwindow.h"
#include "windows/modal.h"
#include "windows/practicewindow.h"
#include "windows/services.h"
#include "windows/testsheetwindow.h"

namespace guitest {

struct ErrorReport {
    QWidget* parent;
    QString text;
};

class ErrorRecorder;

namespace detail {
inline std::function<std::uint64_t()>& Clock() {
    static std::function<std::uint64_t()> clock;
    return clock;
}
inline bool& Listening() {
    static bool listening = false;
    return listening;
}
inline bool& NumberPad() {
    static bool shown = false;
    return shown;
}
inline int& PadKeySide() {
    static int side = 0;
    return side;
}
inline ErrorRecorder*& Recorder() {
    static ErrorRecorder* recorder = nullptr;
    return recorder;
}
}  // namespace detail

// The clock that the random source of the windows made by FreshProgram reads from now on; an
// empty function gives the real counter.
inline void SetClock(std::function<std::uint64_t()> clock) {
    detail::Clock() = std::move(clock);
}

// Whether the windows made by FreshProgram take an assistive tool to be listening (besides a
// real one); false at every FreshProgram.
inline void SetListening(bool listening) {
    detail::Listening() = listening;
}

// Whether the windows made by FreshProgram show the number pad while the child has not chosen
// (what their services say, whatever input devices Qt lists); false at every FreshProgram.
inline void SetNumberPad(bool shown) {
    detail::NumberPad() = shown;
}

// The number pad's key side that the windows made by FreshProgram are asked for, as a browser
// page asks (platform::PadKeySide); 0, the screen's physical size deciding, at every FreshProgram.
inline void SetPadKeySide(int side) {
    detail::PadKeySide() = side;
}

// The error report of the windows made by FreshProgram: the recorder alive now, if any, or else
// the real error box.
inline void ReportError(QWidget* parent, const QString& text);

// What the windows made by FreshProgram are given: the clock, error report, listening and number
// pad above, and a second of the practice window's clock so long that it never passes on its own;
// its ticks come from Tick().
inline Services TestServices() {
    Services services;
    services.randomClock = [] {
        return detail::Clock() ? detail::Clock()() : drill::HighResolutionCounter();
    };
    services.reportError = ReportError;
    services.listening = [] { return detail::Listening() || accessibility::Listening(); };
    services.second = std::chrono::hours(24);
    services.numberPad = [] { return detail::NumberPad(); };
    services.padKeySide = [] { return detail::PadKeySide(); };
    services.pixelsPerInch = platform::PixelsPerInch;
    return services;
}

// The program-wide choices that the windows made by CreateWindows share: level 0 and
// combinationIndex 0 when they are made, then whatever the start actions write.
inline Choices& ProgramChoices() {
    static Choices choices;
    return choices;
}

// The three windows made as the program makes them, given TestServices() and fresh
// ProgramChoices(); the windows that existed before are freed first.
inline void CreateWindows() {
    program::DestroyWindows();
    ProgramChoices() = Choices{};
    program::CreateMainWindow(TestServices(), &ProgramChoices());
    program::CreateHiddenWindows();
}

// Once per test executable, before any window exists: the look and the program icon.
inline void SetUpApplication() {
    program::SetupApplication(*qApp);
    style::SetProgramIcon(*qApp);
}

// The window system makes `window` the active one, as a window manager does when it is clicked or
// brought to the front.
inline void Activate(QWidget* window) {
    window->activateWindow();
    QCoreApplication::processEvents();
}

// The program as it starts: the three windows made afresh with fresh choices (level 0), so that no
// test function sees what an earlier one left; the main window shown and active.
inline void FreshProgram() {
    SetListening(false);
    SetNumberPad(false);
    SetPadKeySide(0);
    CreateWindows();
    program::MainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(program::MainWindow()));
    Activate(program::MainWindow());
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

// Control `index` of a row of controls named <prefix>1, <prefix>2, …: the one numbered index + 1
// (Image1 is FindIndexed(window, "Image", 0)). Fails the test when there is none of that type.
template <typename T = QWidget>
T* FindIndexed(const QWidget* window, const QString& prefix, std::size_t index) {
    return Find<T>(window, prefix + QString::number(index + 1));
}

// The controls named <prefix>1 … <prefix><count>, in their numbering.
template <typename T = QWidget>
QList<T*> FindRow(const QWidget* window, const QString& prefix, std::size_t count) {
    QList<T*> row;
    for (std::size_t i = 0; i < count; ++i) {
        row.append(FindIndexed<T>(window, prefix, i));
    }
    return row;
}

// Selects item `item` of a radio group as a child does: a click on it.
inline void Choose(RadioGroup* group, int item) {
    QTest::mouseClick(group->button(item), Qt::LeftButton);
}

// The main window's start buttons clicked as a child does, after choosing the repeat level or the
// combination's total; each waits until the exercise's window is the active one.
inline void OpenRepeat(int levelItem) {
    QWidget* main = program::MainWindow();
    Choose(Find<RadioGroup>(main, QStringLiteral("rgNani")), levelItem);
    QTest::mouseClick(Find<QPushButton>(main, QStringLiteral("StartButton")), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
}

inline void OpenCombination(int targetItem) {
    QWidget* main = program::MainWindow();
    Choose(Find<RadioGroup>(main, QStringLiteral("rgRensyu")), targetItem);
    QTest::mouseClick(Find<QPushButton>(main, QStringLiteral("BitBtn2")), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
}

inline void OpenSheet() {
    QTest::mouseClick(Find<QPushButton>(program::MainWindow(), QStringLiteral("BitBtn3")),
                      Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program::TestSheetWindow()));
}

// The right answer of the test sheet's row `row` (from 0): its two numbers added.
inline int SheetRowSum(int row) {
    QWidget* sheet = program::TestSheetWindow();
    return FindIndexed<QLabel>(sheet, QStringLiteral("lbm"), row)->text().toInt() +
           FindIndexed<QLabel>(sheet, QStringLiteral("lbn"), row)->text().toInt();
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

// The right answer of the problem the practice window shows, read from its labels: the sum of the
// two numbers in a repeat round, the target (shown only in a combination round) less the first
// number in a combination round.
inline int RightAnswer(const PracticeWindow* form) {
    const int first = Find<QLabel>(form, QStringLiteral("number1"))->text().toInt();
    auto* target = Find<QLabel>(form, QStringLiteral("lbkekka"));
    return !target->isHidden()
               ? target->text().toInt() - first
               : first + Find<QLabel>(form, QStringLiteral("number2"))->text().toInt();
}

// Types the right answer of the problem now shown into the practice window.
inline void AnswerRight(PracticeWindow* form) {
    TypeNumber(form, RightAnswer(form));
}

// Records the error box of the windows made by FreshProgram instead of showing it while it
// lives. A real box takes the keyboard focus while it is up and gives it back when the child
// dismisses it, so the keys that follow never meet a press the box swallowed; the recorder moves
// the focus out and back in the same way.
class ErrorRecorder {
  public:
    ErrorRecorder() { detail::Recorder() = this; }
    ~ErrorRecorder() { detail::Recorder() = nullptr; }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    void Record(QWidget* parent, const QString& text) {
        reports.append({parent, text});
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
            focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    QList<ErrorReport> reports;
};

inline void ReportError(QWidget* parent, const QString& text) {
    if (ErrorRecorder* recorder = detail::Recorder()) {
        recorder->Record(parent, text);
    } else {
        modal::ShowError(parent, text);
    }
}

// Lets the practice window's one-second timer tick `seconds` times, each tick delivered as the
// event loop delivers it when the interval has passed. The timer must be running.
inline void Tick(QWidget* form, int seconds) {
    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer != nullptr);
    QVERIFY(timer->isActive());
    for (int i = 0; i < seconds; ++i) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QTimerEvent tick(timer->id());
#else
        QTimerEvent tick(timer->timerId());
#endif
        QCoreApplication::sendEvent(timer, &tick);
    }
}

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

// Whether an error box is no longer shown: hidden or freed.
inline bool Dismissed(const QPointer<QMessageBox>& box) {
    return box.isNull() || !box->isVisible();
}

}  // namespace guitest
