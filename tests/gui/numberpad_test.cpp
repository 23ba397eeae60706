// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number pad: where it goes, when it comes, and that its keys are typed into the answer boxes
// exactly as the keyboard's keys are. Taps reach the pad as a window system delivers them, through
// the pad's own window (touch points of a touch screen, or a mouse button), while the exercise
// window is shown modally from the main window.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "guitest.h"
#include "platform/platform.h"
#include "program/program.h"
#include "widgets/numberpad.h"
#include "widgets/padlayout.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"

using numberpad::NumberPad;

namespace {

// The touch screen of the taps. Made once: Qt lists it among the input devices from then on.
QPointingDevice* TouchScreen() {
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

NumberPad* PadOf(const QWidget* window) {
    return guitest::Find<NumberPad>(window, QStringLiteral("numberPad"));
}

// The key of digit `digit`, or the erase key for -1.
QWidget* Key(const QWidget* window, int digit) {
    return guitest::Find<QWidget>(PadOf(window), digit < 0 ? QStringLiteral("padErase")
                                                           : QStringLiteral("padKey%1").arg(digit));
}

enum class Finger { Touch, Mouse };

// Where the pad stands against its window.
enum class Side { Below, Right, Left };

// A finger (or the mouse's left button) coming down on the key, through the pad's window.
void Press(QWidget* key, Finger by) {
    const QPoint at = key->rect().center();
    if (by == Finger::Touch) {
        QTest::touchEvent(key, TouchScreen()).press(0, at, key);
    } else {
        QTest::mousePress(key->window()->windowHandle(), Qt::LeftButton, {},
                          key->mapTo(key->window(), at));
    }
}

void Release(QWidget* key, Finger by) {
    const QPoint at = key->rect().center();
    if (by == Finger::Touch) {
        QTest::touchEvent(key, TouchScreen()).release(0, at, key);
    } else {
        QTest::mouseRelease(key->window()->windowHandle(), Qt::LeftButton, {},
                            key->mapTo(key->window(), at));
    }
}

// A second finger tapping the key while the first one holds it.
void SecondFingerTaps(QWidget* key) {
    const QPoint at = key->rect().center();
    QTest::touchEvent(key, TouchScreen()).stationary(0).press(1, at + QPoint(4, 4), key);
    QTest::touchEvent(key, TouchScreen()).stationary(0).release(1, at + QPoint(4, 4), key);
}

void Tap(QWidget* window, int digit, Finger by) {
    QWidget* key = Key(window, digit);
    Press(key, by);
    Release(key, by);
}

void TapNumber(QWidget* window, int value, Finger by) {
    for (const QChar c : QString::number(value)) {
        Tap(window, c.digitValue(), by);
    }
}

QLineEdit* FocusedBox() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

int Progress() {
    return guitest::Find<QProgressBar>(program::PracticeWindow(), QStringLiteral("pBsinkou"))
        ->value();
}

// The pad's menu entry in the context menu of `box`, as a right click on it opens it.
QAction* MenuChoice(QLineEdit* box) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, box->rect().center(),
                            box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &click);
    QMenu* menu = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<QMenu*>(top); shown != nullptr && shown->isVisible()) {
            menu = shown;
        }
    }
    if (menu == nullptr) {
        QTest::qFail("no context menu opened", __FILE__, __LINE__);
        return nullptr;
    }
    return menu->findChild<QAction*>(QStringLiteral("numberPadChoice"));
}

void CloseMenus() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(top) != nullptr && top->isVisible()) {
            top->close();
        }
    }
}

}  // namespace

class NumberPadTest : public QObject {
    Q_OBJECT

  private:
    void closeWindow(QWidget* window) {
        QTest::mouseClick(guitest::Find<PanelButton>(window, "Panel2"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

  private slots:
    // First, before any touch device exists: the default of the windows' services asks Qt.
    void defaultFollowsQtsTouchScreens() {
        const QStringList program{QStringLiteral("fuwariko")};
        QVERIFY(!platform::TouchScreen());
        QVERIFY(!program::ServicesFromArguments(program).numberPad());
        TouchScreen();
        QVERIFY(platform::TouchScreen());
        QVERIFY(program::ServicesFromArguments(program).numberPad());
    }

    void initTestCase() { guitest::SetUpApplication(); }
    void init() { guitest::FreshProgram(); }

    // Without touch (the services say no) neither window shows a pad: on a desktop nothing
    // changes.
    void noPadWithoutTouch() {
        guitest::OpenRepeat(1);
        QVERIFY(PadOf(program::PracticeWindow())->isHidden());
        closeWindow(program::PracticeWindow());
        guitest::OpenSheet();
        QVERIFY(PadOf(program::TestSheetWindow())->isHidden());
    }

    // With touch the pad comes with each window, asked afresh at every showing, goes when the
    // window closes, and takes neither the activation nor the focus from it.
    void padComesAndGoesWithItsWindow() {
        guitest::SetNumberPad(true);
        guitest::OpenRepeat(1);
        NumberPad* pad = PadOf(program::PracticeWindow());
        QVERIFY(pad->isVisible());
        QVERIFY(pad->isWindow());
        QCOMPARE(QApplication::activeWindow(), program::PracticeWindow());
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));
        closeWindow(program::PracticeWindow());
        QVERIFY(pad->isHidden());

        guitest::OpenSheet();
        QVERIFY(PadOf(program::TestSheetWindow())->isVisible());
        QCOMPARE(QApplication::activeWindow(), program::TestSheetWindow());
        closeWindow(program::TestSheetWindow());
        QVERIFY(PadOf(program::TestSheetWindow())->isHidden());

        guitest::SetNumberPad(false);
        guitest::OpenRepeat(1);
        QVERIFY(pad->isHidden());
    }

    // The pad stands where Arrange puts it for its window's frame on its screen, with the keys
    // of that arrangement, each at least 46 pixels square.
    void padStandsWhereArranged() {
        guitest::SetNumberPad(true);
        guitest::OpenSheet();
        QApplication::processEvents();
        NumberPad* pad = PadOf(program::TestSheetWindow());
        QScreen* screen = program::TestSheetWindow()->screen();
        const numberpad::Arrangement wanted = numberpad::Arrange(
            program::TestSheetWindow()->frameGeometry(), screen->availableGeometry(),
            numberpad::KeySide(platform::PixelsPerInch(program::TestSheetWindow()), true),
            numberpad::KeySide(platform::PixelsPerInch(program::TestSheetWindow()), false));
        QCOMPARE(pad->frameGeometry(), wanted.geometry);
        for (int digit = -1; digit <= 9; ++digit) {
            QCOMPARE(Key(program::TestSheetWindow(), digit)->size(),
                     QSize(wanted.keySide, wanted.keySide));
            QVERIFY(wanted.keySide >= 46);
        }
    }

    // A browser page chooses the keys' side for the scale it shows its screen at: the pad takes
    // that side wherever it stands, in place of the one from the screen's physical size, and a
    // new side at its next placing (the page changes it with the screen's size).
    void padTakesTheSideAsked() {
        guitest::SetNumberPad(true);
        QScreen* screen = program::PracticeWindow()->screen();
        const int own =
            numberpad::KeySide(platform::PixelsPerInch(program::PracticeWindow()), true);
        for (const int side : {own + 13, own + 5}) {
            guitest::SetPadKeySide(side);
            guitest::OpenRepeat(1);
            QApplication::processEvents();
            const numberpad::Arrangement wanted =
                numberpad::Arrange(program::PracticeWindow()->frameGeometry(),
                                   screen->availableGeometry(), side, side);
            QCOMPARE(PadOf(program::PracticeWindow())->frameGeometry(), wanted.geometry);
            for (int digit = -1; digit <= 9; ++digit) {
                QCOMPARE(Key(program::PracticeWindow(), digit)->size(), QSize(side, side));
            }
            closeWindow(program::PracticeWindow());
        }
    }

    // A tap types its digit when the finger comes down, and the answer is taken when it lifts,
    // as a key's press types and its release is checked. Two fingers on one key type it once.
    void answerTakenAtTheTapsRelease_data() {
        QTest::addColumn<Finger>("by");
        QTest::addColumn<bool>("combination");
        QTest::newRow("touch, repeat") << Finger::Touch << false;
        QTest::newRow("mouse, repeat") << Finger::Mouse << false;
        QTest::newRow("touch, combination") << Finger::Touch << true;
        QTest::newRow("mouse, combination") << Finger::Mouse << true;
    }
    void answerTakenAtTheTapsRelease() {
        QFETCH(Finger, by);
        QFETCH(bool, combination);
        guitest::SetNumberPad(true);
        if (combination) {
            guitest::OpenCombination(7);
        } else {
            guitest::OpenRepeat(1);
        }
        QLineEdit* box = FocusedBox();
        QVERIFY(box != nullptr);
        for (int round = 0; round < 3; ++round) {
            const QString answer = QString::number(guitest::RightAnswer(program::PracticeWindow()));
            for (qsizetype i = 0; i + 1 < answer.size(); ++i) {
                Tap(program::PracticeWindow(), answer.at(i).digitValue(), by);
            }
            QWidget* last = Key(program::PracticeWindow(), answer.back().digitValue());
            Press(last, by);
            if (by == Finger::Touch) {
                SecondFingerTaps(last);
            }
            QCOMPARE(box->text(), answer);
            QCOMPARE(Progress(), round);
            Release(last, by);
            QCOMPARE(Progress(), round + 1);
            QCOMPARE(box->text(), QString());
            QCOMPARE(FocusedBox(), box);
        }
    }

    // A wrong digit stays in the box and is no error; erase takes the last digit back, nothing
    // from an empty box; the right answer then moves on.
    void wrongDigitAndErase() {
        guitest::SetNumberPad(true);
        guitest::ErrorRecorder errors;
        guitest::OpenRepeat(1);
        QLineEdit* box = FocusedBox();
        const int right = guitest::RightAnswer(program::PracticeWindow());
        const int wrong = right == 9 ? 8 : 9;  // at "ふつう" every answer is 2 to 18
        Tap(program::PracticeWindow(), wrong, Finger::Touch);
        QCOMPARE(box->text(), QString::number(wrong));
        Tap(program::PracticeWindow(), 1, Finger::Touch);
        QCOMPARE(box->text(), QString::number(wrong) + QLatin1Char('1'));
        QCOMPARE(Progress(), 0);
        // A finger that focused the box left its cursor before the digits (the text is centred):
        // erase still takes the last digit, not nothing.
        box->setCursorPosition(0);
        Tap(program::PracticeWindow(), -1, Finger::Touch);
        QCOMPARE(box->text(), QString::number(wrong));
        Tap(program::PracticeWindow(), -1, Finger::Touch);
        QCOMPARE(box->text(), QString());
        Tap(program::PracticeWindow(), -1, Finger::Mouse);
        QCOMPARE(box->text(), QString());
        QCOMPARE(Progress(), 0);
        TapNumber(program::PracticeWindow(), right, Finger::Touch);
        QCOMPARE(Progress(), 1);
        QVERIFY(errors.reports.isEmpty());
    }

    // The error box over the practice window holds the pad's taps as it holds the keyboard's
    // keys: nothing reaches the answer box until the box is left, by Enter as with keys.
    void errorBoxHoldsTheTaps() {
        guitest::SetNumberPad(true);
        guitest::OpenRepeat(1);
        QLineEdit* box = FocusedBox();
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_A);
        QPointer<QMessageBox> error = guitest::OpenErrorBox();
        QVERIFY(error != nullptr);
        Tap(program::PracticeWindow(), 5, Finger::Touch);
        Tap(program::PracticeWindow(), -1, Finger::Mouse);
        QCOMPARE(box->text(), QStringLiteral("a"));
        QVERIFY(!guitest::Dismissed(error));
        guitest::TypeKey(error, Qt::Key_Return);
        QVERIFY(guitest::Dismissed(error));
        Tap(program::PracticeWindow(), -1, Finger::Touch);
        QCOMPARE(box->text(), QString());
        TapNumber(program::PracticeWindow(), guitest::RightAnswer(program::PracticeWindow()),
                  Finger::Touch);
        QCOMPARE(Progress(), 1);
    }

    // On the sheet a finger's tap on a box puts the focus there, and the pad types into it; the
    // sheet is scored as typed.
    void tapOnSheetBoxFocusesIt_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("an7") << 7;
        QTest::newRow("an11, top of the right column") << 11;
        QTest::newRow("an20") << 20;
    }
    void tapOnSheetBoxFocusesIt() {
        QFETCH(int, row);
        guitest::SetNumberPad(true);
        guitest::OpenSheet();
        auto* box =
            guitest::Find<QLineEdit>(program::TestSheetWindow(), QStringLiteral("an%1").arg(row));
        QVERIFY(FocusedBox() != box);
        QTest::touchEvent(box, TouchScreen()).press(0, box->rect().center(), box);
        QTest::touchEvent(box, TouchScreen()).release(0, box->rect().center(), box);
        QCOMPARE(FocusedBox(), box);
        const int first =
            guitest::Find<QLabel>(program::TestSheetWindow(), QStringLiteral("lbm%1").arg(row))
                ->text()
                .toInt();
        const int second =
            guitest::Find<QLabel>(program::TestSheetWindow(), QStringLiteral("lbn%1").arg(row))
                ->text()
                .toInt();
        TapNumber(program::TestSheetWindow(), first + second, Finger::Touch);
        QCOMPARE(box->text(), QString::number(first + second));
        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("5"));
        QVERIFY(guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", row - 1)
                    ->isVisible());
    }

    // The child's choice in an answer box's menu shows or hides the pad at once, in both windows
    // and over what the services say, until the child chooses again.
    void childChoosesInTheMenu() {
        guitest::OpenRepeat(1);
        QAction* choice = MenuChoice(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));
        QVERIFY(choice != nullptr);
        QVERIFY(!choice->isChecked());
        choice->trigger();
        CloseMenus();
        QVERIFY(PadOf(program::PracticeWindow())->isVisible());
        QCOMPARE(QApplication::activeWindow(), program::PracticeWindow());
        closeWindow(program::PracticeWindow());

        guitest::OpenSheet();
        QVERIFY(PadOf(program::TestSheetWindow())->isVisible());
        choice = MenuChoice(guitest::Find<QLineEdit>(program::TestSheetWindow(), "an3"));
        QVERIFY(choice != nullptr);
        QVERIFY(choice->isChecked());
        choice->trigger();
        CloseMenus();
        QVERIFY(PadOf(program::TestSheetWindow())->isHidden());
        closeWindow(program::TestSheetWindow());

        guitest::SetNumberPad(true);
        guitest::OpenCombination(7);
        QVERIFY(PadOf(program::PracticeWindow())->isHidden());
    }

    // The command line sets what the services say of the pad; the last switch wins.
    void commandLineSwitches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        const QString program = QStringLiteral("fuwariko");
        QTest::newRow("--number-pad") << QStringList{program, "--number-pad"} << true;
        QTest::newRow("--no-number-pad") << QStringList{program, "--no-number-pad"} << false;
        QTest::newRow("last wins")
            << QStringList{program, "--no-number-pad", "--number-pad"} << true;
        QTest::newRow("the program's own name is no switch")
            << QStringList{QStringLiteral("--number-pad")} << platform::TouchScreen();
        QTest::newRow("others ignored")
            << QStringList{program, "--number-pads", "-number-pad"} << platform::TouchScreen();
    }
    void commandLineSwitches() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        QCOMPARE(program::ServicesFromArguments(arguments).numberPad(), shown);
    }

    // Where the pad goes: below the window where a row fits, else beside it, else three to a row
    // below it, never over it while any arrangement keeps clear of it; the keys as large as the
    // room allows.
    void arrangement_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("side");
        QTest::addColumn<Side>("where");
        QTest::addColumn<bool>("clear");
        // The practice window's frame (781 x 561 and a title bar) centred on each screen.
        const QSize window(783, 587);
        auto centred = [&](const QRect& screen) {
            QRect frame(QPoint(), window);
            frame.moveCenter(screen.center());
            return frame;
        };
        const QRect big(0, 0, 1280, 1024);
        const QRect laptop(0, 0, 1366, 728);  // 768 high, less a panel
        const QRect tablet(0, 0, 1024, 700);
        const QRect narrow(0, 0, 960, 700);
        const QRect tiny(0, 0, 800, 600);
        const QRect phone(0, 0, 520, 1000);
        QTest::newRow("room below") << centred(big) << big << 11 << 58 << Side::Below << true;
        QTest::newRow("short: beside, to the right")
            << centred(laptop) << laptop << 3 << 58 << Side::Right << true;
        QTest::newRow("near the right edge: to the left")
            << centred(laptop).translated(280, 0) << laptop << 3 << 58 << Side::Left << true;
        QTest::newRow("little room beside: two columns of the smallest keys")
            << centred(tablet) << tablet << 2 << 46 << Side::Right << true;
        QTest::newRow("less room beside: one column")
            << centred(narrow) << narrow << 1 << 46 << Side::Right << true;
        QTest::newRow("a second screen to the right")
            << centred(laptop).translated(1366, 0) << laptop.translated(1366, 0) << 3 << 58
            << Side::Right << true;
        QTest::newRow("too narrow for a row and a column, tall: three to a row below")
            << QRect(60, 350, 400, 300) << phone << 3 << 46 << Side::Below << true;
        QTest::newRow("no room anywhere: below, on the screen")
            << centred(tiny) << tiny << 11 << 46 << Side::Below << false;
    }
    void arrangement() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(int, columns);
        QFETCH(int, side);
        QFETCH(Side, where);
        QFETCH(bool, clear);
        const numberpad::Arrangement got = numberpad::Arrange(frame, available, 58, 46);
        QCOMPARE(got.columns, columns);
        QCOMPARE(got.keySide, side);
        QCOMPARE(got.clear, clear);
        QCOMPARE(got.geometry.size(), numberpad::PadSize(columns, side));
        QVERIFY(available.contains(got.geometry));
        QCOMPARE(got.geometry.intersects(frame), !clear);
        if (where == Side::Below && clear) {
            QCOMPARE(got.geometry.top(), frame.bottom() + 1 + numberpad::kGap);
            QVERIFY(qAbs(got.geometry.center().x() - frame.center().x()) <= 1);
        } else if (where == Side::Below) {
            QCOMPARE(got.geometry.bottom(), available.bottom());
        } else {
            QCOMPARE(got.geometry.left() > frame.right(), where == Side::Right);
            QCOMPARE(got.geometry.right() < frame.left(), where == Side::Left);
        }
    }

    // 12 mm at the least, never under 46 pixels; 96 per inch where a screen gives no size.
    void keySide_data() {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("smallest");
        QTest::addColumn<int>("comfortable");
        QTest::newRow("96 per inch") << 96.0 << 46 << 58;
        QTest::newRow("a dense screen, 200 per inch") << 200.0 << 95 << 119;
        QTest::newRow("a sparse one, 60 per inch") << 60.0 << 46 << 58;
        QTest::newRow("no size") << 0.0 << 46 << 58;
    }
    void keySide() {
        QFETCH(double, dpi);
        QFETCH(int, smallest);
        QFETCH(int, comfortable);
        QCOMPARE(numberpad::KeySide(dpi, false), smallest);
        QCOMPARE(numberpad::KeySide(dpi, true), comfortable);
    }

    void cleanupTestCase() { program::DestroyWindows(); }
};

QTEST_MAIN(NumberPadTest)
#include "numberpad_test.moc"
