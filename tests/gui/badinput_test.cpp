// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Everything a child can put into an answer box, delivered the way it really arrives: keys through
// the window system (held keys as auto-repeated presses and releases), text committed by an input
// method, the clipboard, and text set from outside. One table of cases, each played in the
// repeat box ans1 (3 + 1 = ?), the combination box Edit1 (3 + ? = 7) and the test sheet's first
// box (row 1: 1 + 3); the right answer is 4 in all three.
//
// What each case must give:
//   Ignored  no check happens: the text stands as delivered, no error box, the round unchanged
//   Wrong    checked, not the answer: the text stands, the round unchanged
//   Error    the error box "'<text>' は整数ではありません." (once per check that finds it), round
//            unchanged
//   Right    taken: the next problem, the progress bar one step on, the box emptied
//   On the sheet nothing is checked while typing; "さいてん" marks the row Right or Wrong.
// After every case, whatever it was: the window is still open and modal, the focus is in an answer
// box, the other boxes keep their texts, the numbers stand unless the answer was taken, and the
// box still takes a right answer typed after it.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "guitest.h"
#include "random.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

namespace {

// Clocks worked out by hand from seed <- seed * 134775813 + 1 (mod 2^32), draw = seed * n / 2^32:
//   17 at level 1:  draws 2, 0 of 4          -> 3 + 1
//   19, target 7:   draw 4 of 7, 7 - 4       -> 3 + ? = 7
//   2 at level 1:   draws 0, 2, 2, 1 of 4    -> rows 1 + 3, 3 + 2, ...
constexpr std::uint64_t kRepeatClock = 17;
constexpr std::uint64_t kCombinationClock = 19;
constexpr int kCombinationItem = 4;  // target 7
constexpr std::uint64_t kSheetClock = 2;

std::uint64_t g_clock = 0;

// The error boxes of the test function now running, recorded rather than shown.
std::unique_ptr<guitest::ErrorRecorder> g_recorder;

QString ErrorText(const QString& answer) {
    return QStringLiteral("'%1' は整数ではありません.").arg(answer);
}

enum class Box { Ans1, Edit1, Sheet };
enum class Outcome { Ignored, Wrong, Error, Right };

// One thing the child does.
struct Step {
    enum Kind { Type, Key, Chord, Hold, Commit, Set, Paste } kind;
    QString text;  // Type, Hold, Chord: the characters; Commit, Set, Paste: the text delivered
    int key = 0;   // Key, Chord, Hold
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int presses = 0;  // Hold: presses until the release, the first one included
};
using Steps = QList<Step>;

// Each character pressed and released, with Shift where a keyboard needs it.
Step Typed(const QString& text) {
    return {Step::Type, text};
}
Step Pressed(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {Step::Key, {}, key, modifiers};
}
// A key pressed together with a modifier, carrying the character the keyboard gives it, as the
// window system delivers Alt+S: the text "s" with the Alt modifier.
Step Chord(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    return {Step::Chord, text, key, modifiers};
}
// A key held until it repeats: one press, then auto-repeated releases and presses, then the one
// real release.
Step Held(int key, const QString& text, int presses) {
    return {Step::Hold, text, key, Qt::NoModifier, presses};
}
// An input method composing the text, then committing it: no key event reaches the box.
Step Committed(const QString& text) {
    return {Step::Commit, text};
}
// Text put into the box from outside, as a program or a drop would.
Step SetFrom(const QString& text) {
    return {Step::Set, text};
}
// Text on the clipboard, pasted with Ctrl+V.
Step Pasted(const QString& text) {
    return {Step::Paste, text};
}

struct Case {
    const char* kind;
    Steps steps;
    Outcome practice;  // in ans1 and in Edit1
    QString practiceText;
    QStringList reported;  // the texts the error box names, in order
    Outcome sheet;         // the first row, as "さいてん" marks it
    QString sheetText;
};

// The table. Text columns: what the box holds afterwards (the practice boxes keep at most two
// characters, the sheet's boxes three).
QList<Case> Cases() {
    using O = Outcome;
    // clang-format off
    return {
        // kind                                steps
        //      practice   text    reported           sheet      text
        {"letter",                             {Typed("a")},
             O::Error,   "a",    {"a"},             O::Wrong,  "a"},
        {"capital letter with Shift",          {Typed("A")},
             O::Error,   "A",    {"A"},             O::Wrong,  "A"},
        {"two letters",                        {Typed("ab")},
             O::Error,   "ab",   {"a", "ab"},       O::Wrong,  "ab"},
        {"plus sign",                          {Typed("+")},
             O::Error,   "+",    {"+"},             O::Wrong,  "+"},
        {"minus sign",                         {Typed("-")},
             O::Error,   "-",    {"-"},             O::Wrong,  "-"},
        {"negative number",                    {Typed("-3")},
             O::Wrong,   "-3",   {"-"},             O::Wrong,  "-3"},
        {"minus the answer",                   {Typed("-4")},
             O::Wrong,   "-4",   {"-"},             O::Wrong,  "-4"},
        {"plus the answer",                    {Typed("+4")},
             O::Right,   "",     {"+"},             O::Right,  "+4"},
        {"leading blank",                      {Typed(" 4")},
             O::Right,   "",     {" "},             O::Right,  " 4"},
        // The 4 is taken at its release; the blank then starts the next problem's answer.
        {"trailing blank",                     {Typed("4 ")},
             O::Right,   " ",    {" "},             O::Wrong,  "4 "},
        {"blank only",                         {Typed(" ")},
             O::Error,   " ",    {" "},             O::Wrong,  " "},
        {"two blanks",                         {Typed("  ")},
             O::Error,   "  ",   {" ", "  "},       O::Wrong,  "  "},
        {"leading zero",                       {Typed("04")},
             O::Right,   "",     {},                O::Right,  "04"},
        {"too many digits",                    {Typed("123")},
             O::Wrong,   "12",   {},                O::Wrong,  "123"},
        {"hexadecimal prefix x",               {Typed("x4")},
             O::Right,   "",     {"x"},             O::Right,  "x4"},
        {"hexadecimal prefix $",               {Typed("$4")},
             O::Right,   "",     {"$"},             O::Right,  "$4"},
        {"full-width digit typed",             {Typed("４")},
             O::Error,   "４",   {"４"},            O::Wrong,  "４"},
        {"full-width digits typed",            {Typed("１２")},
             O::Error,   "１２", {"１", "１２"},    O::Wrong,  "１２"},
        // Committed text is checked at once, as a typed answer is at its key's release.
        {"full-width digit from the input method", {Committed("４")},
             O::Error,   "４",   {"４"},            O::Wrong,  "４"},
        {"answer from the input method",       {Committed("4")},
             O::Right,   "",     {},                O::Right,  "4"},
        {"answer from the input method, then an arrow key",
             {Committed("4"), Pressed(Qt::Key_Right)},
             O::Right,   "",     {},                O::Right,  "4"},
        {"input method text longer than the box", {Committed("４４４４")},
             O::Error,   "４４", {"４４"},          O::Wrong,  "４４４"},
        {"pasted, longer than the box",        {Pasted("12345")},
             O::Wrong,   "12",   {},                O::Wrong,  "123"},
        {"pasted answer",                      {Pasted("4")},
             O::Right,   "",     {},                O::Right,  "4"},
        {"pasted line",                        {Pasted("4\n")},
             O::Error,   "4\n",  {"4\n"},           O::Wrong,  "4\n"},
        {"pasted answer with words",           {Pasted("4 apples")},
             O::Error,   "4 ",   {"4 "},            O::Wrong,  "4 a"},
        {"set from outside, longer than the box", {SetFrom("12345")},
             O::Ignored, "12",   {},                O::Wrong,  "123"},
        {"set from outside, the answer",       {SetFrom("4")},
             O::Ignored, "4",    {},                O::Right,  "4"},
        {"Enter in an empty box",              {Pressed(Qt::Key_Return)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"Enter after a wrong answer",         {Typed("5"), Pressed(Qt::Key_Return)},
             O::Wrong,   "5",    {},                O::Wrong,  "5"},
        {"Enter after a letter",               {Typed("a"), Pressed(Qt::Key_Return)},
             O::Error,   "a",    {"a", "a"},        O::Wrong,  "a"},
        {"keypad Enter after the answer",      {Typed("4"), Pressed(Qt::Key_Enter)},
             O::Right,   "",     {},                O::Right,  "4"},
        {"Escape in an empty box",             {Pressed(Qt::Key_Escape)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"Escape after a wrong answer",        {Typed("5"), Pressed(Qt::Key_Escape)},
             O::Wrong,   "5",    {},                O::Wrong,  "5"},
        {"Escape after the answer",            {Typed("4"), Pressed(Qt::Key_Escape)},
             O::Right,   "",     {},                O::Right,  "4"},
        {"Tab after a wrong answer",           {Typed("5"), Pressed(Qt::Key_Tab)},
             O::Wrong,   "5",    {},                O::Wrong,  "5"},
        {"Shift+Tab after a wrong answer",
             {Typed("5"), Pressed(Qt::Key_Backtab, Qt::ShiftModifier)},
             O::Wrong,   "5",    {},                O::Wrong,  "5"},
        // Only the real release is a check: "44", never the "4" on the way.
        {"answer held down",                   {Held(Qt::Key_4, "4", 3)},
             O::Wrong,   "44",   {},                O::Wrong,  "444"},
        {"letter held down",                   {Held(Qt::Key_A, "a", 3)},
             O::Error,   "aa",   {"aa"},            O::Wrong,  "aaa"},
        {"Enter held down after a wrong answer", {Typed("5"), Held(Qt::Key_Return, "\r", 3)},
             O::Wrong,   "5",    {},                O::Wrong,  "5"},
        {"Backspace held down after a wrong answer", {Typed("5"), Held(Qt::Key_Backspace, "\b", 3)},
             O::Wrong,   "",     {},                O::Wrong,  ""},
        // The box forgets what it held before it was emptied: undo brings back no answer from an
        // earlier problem or an earlier sheet.
        {"undo in a fresh box",                {Pressed(Qt::Key_Z, Qt::ControlModifier)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"undo after the answer was taken",
             {Typed("4"), Pressed(Qt::Key_Z, Qt::ControlModifier)},
             O::Right,   "",     {},                O::Wrong,  ""},
        // A key pressed with Alt, Ctrl or Meta types nothing: Alt+S once put "s" in the box and
        // raised the error box. The editing shortcuts keep working.
        {"Alt+letter",                         {Chord(Qt::Key_S, "s", Qt::AltModifier)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"Alt+digit",                          {Chord(Qt::Key_4, "4", Qt::AltModifier)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"Meta+letter",                        {Chord(Qt::Key_S, "s", Qt::MetaModifier)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"Ctrl+Alt+letter",
             {Chord(Qt::Key_S, "s", Qt::ControlModifier | Qt::AltModifier)},
             O::Ignored, "",     {},                O::Wrong,  ""},
        {"Alt+letter after a wrong answer",
             {Typed("5"), Chord(Qt::Key_S, "s", Qt::AltModifier)},
             O::Wrong,   "5",    {},                O::Wrong,  "5"},
        {"select all with Ctrl+A, then the answer",
             {Typed("5"), Chord(Qt::Key_A, "\x01", Qt::ControlModifier), Typed("4")},
             O::Right,   "",     {},                O::Right,  "4"},
        {"undo a wrong digit",                 {Typed("5"), Pressed(Qt::Key_Z, Qt::ControlModifier)},
             O::Wrong,   "",     {},                O::Wrong,  ""},
    };
    // clang-format on
}

QWindow* FocusWindow(QWidget* window) {
    QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr ? focus : window->windowHandle();
}

void Perform(QWidget* window, const Step& step) {
    auto key = [window](QTest::KeyAction action, int code, const QString& text,
                        Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(action, FocusWindow(window), static_cast<Qt::Key>(code), text,
                            modifiers);
    };
    auto repeated = [window](QEvent::Type type, int code, const QString& text) {
        qt_handleKeyEvent(FocusWindow(window), type, code, Qt::NoModifier, text, true);
        QApplication::processEvents();
    };
    QWidget* focus = QApplication::focusWidget();
    switch (step.kind) {
        case Step::Type:
            for (QChar c : step.text) {
                const bool shifted = c.isUpper() || c == QLatin1Char('+') || c == QLatin1Char('$');
                const Qt::KeyboardModifiers modifiers =
                    shifted ? Qt::ShiftModifier : Qt::NoModifier;
                key(QTest::Press, guitest::KeyFor(c), c, modifiers);
                key(QTest::Release, guitest::KeyFor(c), c, modifiers);
            }
            break;
        case Step::Key:
            QTest::keyEvent(QTest::Press, FocusWindow(window), static_cast<Qt::Key>(step.key),
                            step.modifiers);
            QTest::keyEvent(QTest::Release, FocusWindow(window), static_cast<Qt::Key>(step.key),
                            step.modifiers);
            break;
        case Step::Chord:
            key(QTest::Press, step.key, step.text, step.modifiers);
            key(QTest::Release, step.key, step.text, step.modifiers);
            break;
        case Step::Hold:
            key(QTest::Press, step.key, step.text, Qt::NoModifier);
            for (int i = 1; i < step.presses; ++i) {
                repeated(QEvent::KeyRelease, step.key, step.text);
                repeated(QEvent::KeyPress, step.key, step.text);
            }
            key(QTest::Release, step.key, step.text, Qt::NoModifier);
            break;
        case Step::Commit: {
            QInputMethodEvent composing(step.text, {});
            QApplication::sendEvent(focus, &composing);
            QInputMethodEvent commit;
            commit.setCommitString(step.text);
            QApplication::sendEvent(focus, &commit);
            QApplication::processEvents();  // the check of committed text runs from the event loop
            break;
        }
        case Step::Set:
            qobject_cast<QLineEdit*>(focus)->setText(step.text);
            break;
        case Step::Paste:
            QGuiApplication::clipboard()->setText(step.text);
            QTest::keyEvent(QTest::Press, FocusWindow(window), Qt::Key_V, Qt::ControlModifier);
            QTest::keyEvent(QTest::Release, FocusWindow(window), Qt::Key_V, Qt::ControlModifier);
            break;
    }
}

// Deletes the box's text with End and Backspace, as a child would.
void Erase(QWidget* window, QLineEdit* box) {
    const int length = static_cast<int>(box->text().size());
    guitest::TypeKey(window, Qt::Key_End);
    for (int i = 0; i < length; ++i) {
        guitest::TypeKey(window, Qt::Key_Backspace);
    }
}

QStringList Texts(const QList<QLineEdit*>& boxes) {
    QStringList texts;
    for (QLineEdit* box : boxes) {
        texts << box->text();
    }
    return texts;
}

}  // namespace

Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Steps)

class BadInputTest : public QObject {
    Q_OBJECT

  private:
    void openPractice(Box box) {
        if (box == Box::Ans1) {
            g_clock = kRepeatClock;
            guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), 0);
            QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                              Qt::LeftButton);
        } else {
            g_clock = kCombinationClock;
            guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"),
                            kCombinationItem);
            QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                              Qt::LeftButton);
        }
        QVERIFY(program::PracticeWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("3"));
        if (box == Box::Ans1) {
            QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                     QStringLiteral("1"));
        } else {
            QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text(),
                     QStringLiteral("7"));
        }
    }

    void openSheet() {
        g_clock = kSheetClock;
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), 0);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3"),
                          Qt::LeftButton);
        QVERIFY(program::TestSheetWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(program::TestSheetWindow()));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 0)->text(),
                 QStringLiteral("1"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 0)->text(),
                 QStringLiteral("3"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 1)->text(),
                 QStringLiteral("3"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 1)->text(),
                 QStringLiteral("2"));
    }

    void playPractice(Box which, const Steps& steps, Outcome outcome, const QString& text,
                      const QStringList& reported) {
        openPractice(which);
        if (QTest::currentTestFailed()) {
            return;
        }
        QLineEdit* box = which == Box::Ans1
                             ? guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")
                             : guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1");
        QLineEdit* other = which == Box::Ans1
                               ? guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1")
                               : guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1");
        QCOMPARE(QApplication::focusWidget(), box);
        const QString otherText = other->text();
        const QStringList numbers = {
            guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
            guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
            guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text()};

        for (const Step& step : steps) {
            Perform(program::PracticeWindow(), step);
        }

        QVERIFY(program::PracticeWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), program::PracticeWindow());
        QCOMPARE(QApplication::focusWidget(), box);
        QStringList texts;
        for (const guitest::ErrorReport& report : std::as_const(g_recorder->reports)) {
            QCOMPARE(report.parent, program::PracticeWindow());
            texts << report.text;
        }
        QStringList expected;
        for (const QString& answer : reported) {
            expected << ErrorText(answer);
        }
        QCOMPARE(texts, expected);
        QCOMPARE(box->text(), text);
        QCOMPARE(other->text(), otherText);
        QVERIFY(guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        if (outcome == Outcome::Right) {
            QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(),
                     1);
            QVERIFY(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text() !=
                    numbers[0]);  // the next problem
        } else {
            QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(),
                     0);
            const QStringList now = {
                guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text()};
            QCOMPARE(now, numbers);
        }

        // Not stuck: the child deletes what is there and types the right answer.
        Erase(program::PracticeWindow(), box);
        QCOMPARE(box->text(), QString());
        const int progress =
            guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value();
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(),
                 progress + 1);
        QCOMPARE(box->text(), QString());
    }

    void playSheet(const Steps& steps, Outcome outcome, const QString& text) {
        openSheet();
        if (QTest::currentTestFailed()) {
            return;
        }
        QLineEdit* box = guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0);
        QCOMPARE(QApplication::focusWidget(), box);
        // Answers the child gave before: row 2 right, row 3 wrong, row 20 not a number.
        guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 1)
            ->setText(QStringLiteral("5"));
        guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 2)
            ->setText(QStringLiteral("9"));
        guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 19)
            ->setText(QStringLiteral("x"));
        const QList<QLineEdit*> boxes =
            guitest::FindRow<QLineEdit>(program::TestSheetWindow(), "an", TestSheetWindow::kRows);
        const QList<QLineEdit*> others = boxes.mid(1);
        const QStringList otherTexts = Texts(others);
        QStringList numbers;
        for (int i = 0; i < TestSheetWindow::kRows; ++i) {
            numbers << guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", i)->text()
                    << guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", i)->text();
        }

        for (const Step& step : steps) {
            Perform(program::TestSheetWindow(), step);
        }

        QVERIFY(program::TestSheetWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), program::TestSheetWindow());
        QVERIFY(boxes.contains(QApplication::focusWidget()));
        QCOMPARE(g_recorder->reports.size(), 0);
        QCOMPARE(box->text(), text);
        QCOMPARE(Texts(others), otherTexts);
        QStringList now;
        for (int i = 0; i < TestSheetWindow::kRows; ++i) {
            now << guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", i)->text()
                << guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", i)->text();
        }
        QCOMPARE(now, numbers);
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QString());  // nothing is scored while typing

        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
        QCOMPARE(guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", 0)
                     ->isVisible(),
                 outcome == Outcome::Right);
        QVERIFY(guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", 1)
                    ->isVisible());
        QVERIFY(!guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", 2)
                     ->isVisible());
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 outcome == Outcome::Right ? QStringLiteral("10") : QStringLiteral("5"));

        // Not stuck: the child clicks the first box, deletes what is there, types 4 and scores.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        Erase(program::TestSheetWindow(), box);
        guitest::TypeNumber(program::TestSheetWindow(), 4);
        QCOMPARE(box->text(), QStringLiteral("4"));
        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
        QVERIFY(guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", 0)
                    ->isVisible());
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("10"));
    }

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock([] { return g_clock; });
    }

    void init() {
        guitest::FreshProgram();
        program::PracticeWindow()->close();
        program::TestSheetWindow()->close();
        guitest::Activate(program::MainWindow());
        g_recorder.reset();  // before the next one takes over the error box
        g_recorder = std::make_unique<guitest::ErrorRecorder>();
    }

    void cleanupTestCase() {
        program::PracticeWindow()->close();
        program::TestSheetWindow()->close();
        g_recorder.reset();
        guitest::SetClock({});
    }

    void childInput_data() {
        QTest::addColumn<Box>("box");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reported");
        for (const Case& c : Cases()) {
            QTest::addRow("ans1: %s", c.kind)
                << Box::Ans1 << c.steps << c.practice << c.practiceText << c.reported;
            QTest::addRow("Edit1: %s", c.kind)
                << Box::Edit1 << c.steps << c.practice << c.practiceText << c.reported;
            QTest::addRow("an1: %s", c.kind)
                << Box::Sheet << c.steps << c.sheet << c.sheetText << QStringList();
        }
    }

    void childInput() {
        QFETCH(Box, box);
        QFETCH(Steps, steps);
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        QFETCH(QStringList, reported);
        if (box == Box::Sheet) {
            playSheet(steps, outcome, text);
        } else {
            playPractice(box, steps, outcome, text, reported);
        }
    }

    // The real error box, dismissed from the keyboard. Catches a box the child cannot leave and a
    // dismissing key whose release, arriving in the answer box, brings the box straight back.
    void realErrorBoxIsLeftFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void realErrorBoxIsLeftFromTheKeyboard() {
        QFETCH(int, key);
        g_recorder.reset();  // the real box

        openPractice(Box::Ans1);
        Perform(program::PracticeWindow(), Typed("a"));  // the release opens the box
        QPointer<QMessageBox> box = guitest::OpenErrorBox();
        QVERIFY(box);
        QCOMPARE(box->text(), ErrorText("a"));
        // Escape and Enter close the box at their press; Space presses its button and clicks it
        // at the release.
        QTest::keyPress(box->windowHandle(), static_cast<Qt::Key>(key));
        if (key == Qt::Key_Space) {
            QTest::keyRelease(box->windowHandle(), static_cast<Qt::Key>(key));
        }
        QTRY_VERIFY(guitest::Dismissed(box));
        program::PracticeWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));
        if (key != Qt::Key_Space) {
            QTest::keyRelease(program::PracticeWindow()->windowHandle(), static_cast<Qt::Key>(key));
        }
        QApplication::processEvents();
        QCOMPARE(QApplication::activeModalWidget(), program::PracticeWindow());  // no box came back
        QVERIFY(program::PracticeWindow()->isVisible());
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("a"));

        g_recorder = std::make_unique<guitest::ErrorRecorder>();
        Erase(program::PracticeWindow(),
              guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));
        guitest::TypeNumber(program::PracticeWindow(), 4);
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
    }
};

QTEST_MAIN(BadInputTest)
#include "badinput_test.moc"
