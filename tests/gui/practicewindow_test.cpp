// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice window driven through the main window's start actions and typed answers.
// Expected draws are worked out by hand from
//   seed <- seed * 134775813 + 1 (mod 2^32),  result = floor(seed * n / 2^32);
// every opening and every new sum reseeds from the clock, whose reading the tests set.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "guitest.h"
#include "look/pictures.h"
#include "look/style.h"
#include "look/title.h"
#include "places.h"
#include "practice.h"
#include "random.h"
#include "relations.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"

namespace {

const QString kWindow = QStringLiteral("RensyuForm");

// The counting pictures of one number stand 48 pixels apart and are 50 wide: neighbours share a
// 2-pixel strip of their clear margins, by design.
QList<relations::Overlap> CountingNeighbours() {
    QList<relations::Overlap> neighbours;
    for (int first : {PracticeWindow::kAwards + 1, PracticeWindow::kAwards + 6}) {
        for (int n = first; n < first + 4; ++n) {
            neighbours.append(
                {QStringLiteral("Image%1").arg(n), QStringLiteral("Image%1").arg(n + 1)});
        }
    }
    return neighbours;
}

std::uint64_t g_clock = 0;

// The control numbers (1 to 20) of the pictures now shown.
QList<int> VisiblePictures() {
    QList<int> shown;
    for (int n = 1; n <= PracticeWindow::kPictures; ++n) {
        if (guitest::FindIndexed<PictureControl>(program::PracticeWindow(), "Image",
                                                 static_cast<std::size_t>(n - 1))
                ->isVisible()) {
            shown.append(n);
        }
    }
    return shown;
}

QList<int> VisibleAwards() {
    QList<int> shown = VisiblePictures();
    shown.removeIf([](int n) { return n > PracticeWindow::kAwards; });
    return shown;
}

QList<int> VisibleCounting() {
    QList<int> shown = VisiblePictures();
    shown.removeIf([](int n) { return n <= PracticeWindow::kAwards; });
    return shown;
}

// The arrangement of a round of `kind`: its own answer box and frames shown, the other kind's
// hidden (a repeat round shows the second number; a combination round the total and its box).
void CheckArrangement(drill::PracticeKind kind) {
    const bool repeat = kind == drill::PracticeKind::Repeat;
    for (const char* name : {"ans1", "Bevel1", "number2"}) {
        QVERIFY2(guitest::Find<QWidget>(program::PracticeWindow(), QString::fromLatin1(name))
                         ->isVisible() == repeat,
                 name);
    }
    for (const char* name : {"Edit1", "lbkekka", "Bevel3"}) {
        QVERIFY2(guitest::Find<QWidget>(program::PracticeWindow(), QString::fromLatin1(name))
                         ->isVisible() == !repeat,
                 name);
    }
}

}  // namespace

class RensyuFormTest : public QObject {
    Q_OBJECT

  private:
    Choices freshChoices_;
    drill::RandomSource freshRandom_;
    std::unique_ptr<PracticeWindow>
        fresh_;  // a window that is never opened, given the real services
    std::unique_ptr<guitest::ErrorRecorder> errors_;

    void openRepeat(int levelItem, std::uint64_t clock) {
        g_clock = clock;
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), levelItem);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(program::PracticeWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
    }

    void openCombination(int targetItem, std::uint64_t clock) {
        g_clock = clock;
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"), targetItem);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                          Qt::LeftButton);
        QVERIFY(program::PracticeWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
    }

    void type(const QString& text) { guitest::TypeText(program::PracticeWindow(), text); }
    void answerRight() { guitest::AnswerRight(program::PracticeWindow()); }
    const QList<guitest::ErrorReport>& errors() const { return errors_->reports; }

    QLineEdit* focusedBox() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock([] { return g_clock; });
        fresh_ = std::make_unique<PracticeWindow>(freshChoices_, freshRandom_);
    }

    void init() {
        guitest::FreshProgram();
        errors_ = std::make_unique<guitest::ErrorRecorder>();
    }

    void cleanup() { errors_.reset(); }

    void cleanupTestCase() {
        fresh_.reset();
        program::DestroyWindows();
        guitest::SetClock({});
    }

    void windowProperties() {
        openRepeat(0, 17);
        QCOMPARE(program::PracticeWindow()->windowTitle(), QStringLiteral("RensyuForm"));
        QCOMPARE(program::PracticeWindow()->size(), places::ClientSize(kWindow));
        QCOMPARE(program::PracticeWindow()->minimumSize(),
                 program::PracticeWindow()->maximumSize());
        const Qt::WindowFlags flags = program::PracticeWindow()->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(program::PracticeWindow()->font().pixelSize(), 12);
        QCOMPARE(QApplication::activeModalWidget(), program::PracticeWindow());

        for (QLineEdit* box : {guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"),
                               guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1")}) {
            QCOMPARE(box->maxLength(), 2);
            QCOMPARE(box->font().pixelSize(), 35);
        }
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->minimum(), 0);
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->maximum(), 10);
        QVERIFY(
            !guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->isTextVisible());
        QCOMPARE(guitest::Find<PanelButton>(program::PracticeWindow(), "Panel2")->caption(),
                 QStringLiteral("閉じる"));
        QCOMPARE(guitest::Find<QTimer>(fresh_.get(), "Timer1")->interval(), 1000);
        // Award picture n in Image n (each has its own size), the fruit in all ten counting slots.
        for (int n = 1; n <= PracticeWindow::kPictures; ++n) {
            const QImage& picture =
                n <= PracticeWindow::kAwards ? pictures::Award(n) : pictures::Counting();
            QCOMPARE(guitest::FindIndexed<PictureControl>(program::PracticeWindow(), "Image",
                                                          static_cast<std::size_t>(n - 1))
                         ->picture()
                         .size(),
                     picture.size());
        }
    }

    // The places as built, in a window nobody has opened yet.
    void fixedPlaces_data() { places::AddRows(kWindow); }

    void fixedPlaces() {
        QFETCH(QString, name);
        places::Check(fresh_.get(), places::Of(kWindow, name));
    }

    void controlLooks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<QColor>("color");
        const QString noNumber = QStringLiteral("\u3000\u3000");
        auto row = [](const char* name, QString text, int font, QColor color = {}) {
            QTest::newRow(name) << text << font << color;
        };
        row("lbComplate", {}, 64, style::kBlue);
        row("Label1", QStringLiteral("に、すうじをいれてね。"), 32, style::kBlue);
        row("number1", noNumber, 35);
        row("Label4", QStringLiteral("+"), 35);
        row("number2", noNumber, 35);
        row("Edit1", {}, 35);
        row("Label5", QStringLiteral("="), 35);
        row("lbkekka", noNumber, 35);
        row("ans1", {}, 35);
    }

    // Texts, fonts and colours as built, in a window nobody has opened yet.
    void controlLooks() {
        QWidget* control =
            guitest::Find(fresh_.get(), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        QFETCH(QString, text);
        QFETCH(int, fontPixels);
        QFETCH(QColor, color);
        QCOMPARE(control->font().pixelSize(), fontPixels);
        if (!text.isNull()) {
            QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);
        }
        if (color.isValid()) {
            QCOMPARE(control->palette().color(QPalette::WindowText), color);
        }
    }

    // The rounds as a child sees them, each with the controls inside the window, apart from
    // their neighbours or holding them, and every caption whole; the rounds' ends in
    // completionView.
    void arrangement_data() {
        QTest::addColumn<bool>("combination");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("counting");
        QTest::newRow("repeat かんたん") << false << 0 << true;
        QTest::newRow("repeat ちょーむずかしい") << false << 3 << false;
        QTest::newRow("combination １０の練習") << true << 7 << false;
    }

    void arrangement() {
        QFETCH(bool, combination);
        QFETCH(int, item);
        QFETCH(bool, counting);
        if (combination) {
            openCombination(item, 5);
        } else {
            openRepeat(item, 17);
        }
        QCOMPARE(!VisibleCounting().isEmpty(), counting);
        relations::Check(program::PracticeWindow(), CountingNeighbours());
    }

    // "かんたん" with 3 + 1: three counting pictures above the first number (middle, left, right),
    // one in the middle above the second.
    void repeatRoundOpensWithCountingPicturesAtLevelOne() {
        // Clock 17, draws of 4 (+1): seed 2291188822 -> 2 -> first 3; seed 583019951 -> 0 ->
        // second 1.
        openRepeat(0, 17);
        QCOMPARE(guitest::ProgramChoices().level, 1);
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->text(),
                 QStringLiteral("\u3000\u3000くりかえし練習"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("3"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                 QStringLiteral("1"));
        QCOMPARE(VisibleCounting(), (QList<int>{12, 13, 14, 18}));
        QCOMPARE(VisibleAwards(), QList<int>{});
        // The repeat arrangement, the focus in its answer box.
        CheckArrangement(drill::PracticeKind::Repeat);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->accessibleName(),
                 QStringLiteral("3 たす 1 は"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);

        // Clock 37, draws of 4 (+1): 0 -> second's candidate 1, the shown 1, drawn again later;
        // 2 -> first's candidate 3, the shown 3, drawn again; 1 -> first 2; 3 -> second 4.
        g_clock = 37;
        type(QStringLiteral("4"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("2"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                 QStringLiteral("4"));
        // 2: middle and left of it; 4: middle, left, right, far left. The far right slots stay
        // empty at this level.
        QCOMPARE(VisibleCounting(), (QList<int>{12, 13, 16, 17, 18, 19}));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(), QString());
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->accessibleName(),
                 QStringLiteral("2 たす 4 は"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
    }

    void noCountingPicturesAboveLevelOne_data() {
        QTest::addColumn<int>("levelItem");
        QTest::newRow("ふつう") << 1;
        QTest::newRow("むずかしい") << 2;
        QTest::newRow("ちょーむずかしい") << 3;
    }

    void noCountingPicturesAboveLevelOne() {
        QFETCH(int, levelItem);
        openRepeat(levelItem, 17);
        QCOMPARE(guitest::ProgramChoices().level, levelItem + 1);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(VisibleCounting(), QList<int>{});
            g_clock += 1000003;
            answerRight();
            QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(),
                     i + 1);
        }
        QCOMPARE(VisibleCounting(), QList<int>{});
    }

    // Regression: a combination round opened after a Level 1 repeat round showed the counting
    // pictures of the repeat practice, the level still being 1.
    void combinationRoundAfterAnEasyRepeatRoundShowsNoCountingPictures() {
        openRepeat(0, 17);
        QCOMPARE(VisibleCounting(), (QList<int>{12, 13, 14, 18}));
        QTest::mouseClick(guitest::Find<PanelButton>(program::PracticeWindow(), "Panel2"),
                          Qt::LeftButton);
        QVERIFY(!program::PracticeWindow()->isVisible());
        openCombination(2, 0);
        QCOMPARE(guitest::ProgramChoices().level, 1);
        QCOMPARE(VisibleCounting(), QList<int>{});
        type(QStringLiteral("0"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
        QCOMPARE(VisibleCounting(), QList<int>{});
    }

    // The combination arrangement puts the answer box in the middle place: 5 + [ ] = 5.
    void combinationRoundDrawsOnWithoutReseeding() {
        // Clock 0, target 5, draws of 5: seed 1 -> 0, seed 134775814 -> 0, seed 3698175007 -> 4;
        // shown 5 - draw: 5, then 5 again (drawn again), then 1. A reseed would repeat 5, 5.
        openCombination(2, 0);
        g_clock = 37;
        QCOMPARE(guitest::ProgramChoices().combinationIndex, 2);
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->text(),
                 QStringLiteral("くみあわせ基本練習"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text(),
                 QStringLiteral("5"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("5"));
        CheckArrangement(drill::PracticeKind::Combination);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1"));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1")->accessibleName(),
                 QStringLiteral("5 と いくつ で 5"));
        QCOMPARE(VisibleCounting(), QList<int>{});

        type(QStringLiteral("0"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("1"));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1")->text(), QString());
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
        QCOMPARE(VisibleCounting(), QList<int>{});
    }

    void combinationTargetTen() {
        // Clock 5, draw of 10: seed 673879066 -> 1, shown 10 - 1 = 9.
        openCombination(7, 5);
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text(),
                 QStringLiteral("10"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("9"));
        type(QStringLiteral("1"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
    }

    // Catches a check at the key press (the "1" of 12 would be the whole answer) and a box that
    // keeps a right answer.
    void answerIsTakenAtTheReleaseOfTheKeyThatCompletesIt() {
        // Clock 13, draws of 9 (+1): seed 1752085570 -> 3 -> first 4; seed 3509292363 -> 7 ->
        // second 8.
        openRepeat(1, 13);
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("4"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                 QStringLiteral("8"));
        type(QStringLiteral("1"));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("1"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        QTest::keyPress(program::PracticeWindow()->windowHandle(), Qt::Key_2);
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("12"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        QTest::keyRelease(program::PracticeWindow()->windowHandle(), Qt::Key_2);
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(), QString());
        QVERIFY(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text() !=
                QStringLiteral("4"));
        QVERIFY(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text() !=
                QStringLiteral("8"));
        QCOMPARE(errors().size(), 0);
    }

    void wrongAnswerStaysUntilTheChildChangesIt() {
        openRepeat(0, 17);  // 3 + 1
        type(QStringLiteral("5"));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("5"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("3"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                 QStringLiteral("1"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        // Deleting the last digit leaves an empty box, which is not checked.
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Backspace);
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(), QString());
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Backspace);
        QCOMPARE(errors().size(), 0);
        type(QStringLiteral("4"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
    }

    // A text that is not an integer is reported at each key release that finds it there; the
    // round is unchanged.
    void unconvertibleAnswerIsReported() {
        openRepeat(0, 17);
        type(QStringLiteral("a"));
        QCOMPARE(errors().size(), 1);
        QCOMPARE(errors()[0].parent, program::PracticeWindow());
        QCOMPARE(errors()[0].text, QStringLiteral("'a' は整数ではありません."));
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("a"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("3"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        // A key that does not change the text checks it again.
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Left);
        QCOMPARE(errors().size(), 2);
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_End);
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Backspace);
        type(QStringLiteral("-"));
        QCOMPARE(errors().size(), 4);
        QCOMPARE(errors()[3].text, QStringLiteral("'-' は整数ではありません."));
    }

    // Regression: the Enter that dismisses the error box is released in the answer box; checking
    // that release brought the box straight back, so a child could never leave it by keyboard.
    // Runs the real error box.
    void enterThatDismissesTheErrorBoxDoesNotBringItBack() {
        errors_.reset();
        openRepeat(0, 17);
        QTest::keyPress(program::PracticeWindow()->windowHandle(), Qt::Key_A);
        QTest::keyRelease(program::PracticeWindow()->windowHandle(), Qt::Key_A);
        QPointer<QMessageBox> box = guitest::OpenErrorBox();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("'a' は整数ではありません."));
        QCOMPARE(box->windowTitle(), style::ApplicationTitle());
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QVERIFY(box->button(QMessageBox::Ok) != nullptr);
        // Only the press: it closes the box; its release comes after, wherever the focus is.
        QTest::keyPress(box->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(guitest::Dismissed(box));  // dismissed
        // The window system gives the focus back to the window under the box.
        program::PracticeWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));

        QTest::keyRelease(program::PracticeWindow()->windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(QApplication::activeModalWidget(), program::PracticeWindow());

        // The next real key release checks again while the text is still not a number.
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Right);
        box = guitest::OpenErrorBox();
        QVERIFY(box);
        QTest::keyPress(box->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(guitest::Dismissed(box));
        program::PracticeWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        QTest::keyRelease(program::PracticeWindow()->windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(QApplication::activeModalWidget(), program::PracticeWindow());
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("a"));
    }

    // The window's one box is shown again for the next error; it must then say the new text, to
    // the eye and to a screen reader, not the text it was made with.
    void errorBoxShownAgainSaysTheNewText() {
        errors_.reset();
        openRepeat(0, 17);
        type(QStringLiteral("a"));
        QPointer<QMessageBox> box = guitest::OpenErrorBox();
        QVERIFY(box);
        QCOMPARE(box->accessibleName(), QStringLiteral("'a' は整数ではありません."));
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(guitest::Dismissed(box));
        program::PracticeWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));

        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Backspace);
        type(QStringLiteral("-"));
        QCOMPARE(guitest::OpenErrorBox(), box.data());
        QCOMPARE(box->text(), QStringLiteral("'-' は整数ではありません."));
        QCOMPARE(box->accessibleName(), box->text());
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(guitest::Dismissed(box));
    }

    // Regression: a click on the practice window behind the error box let the window manager
    // activate that blocked window; the keys then went nowhere and Enter no longer closed the box
    // until the child found it with the mouse.
    void activatingTheWindowUnderTheErrorBoxGivesTheKeysBackToTheBox() {
        errors_.reset();
        openRepeat(0, 17);
        type(QStringLiteral("a"));
        QPointer<QMessageBox> box = guitest::OpenErrorBox();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowActive(box));

        guitest::Activate(program::PracticeWindow());  // as the window manager does on the click
        QTRY_COMPARE(QApplication::activeWindow(), box.data());
        QCOMPARE(QApplication::focusWidget(), box->button(QMessageBox::Ok));
        QTest::keyPress(box->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(guitest::Dismissed(box));
    }

    // Regression, as above: the main window activated behind the open practice window took the
    // keys, and the answer box got none.
    void activatingTheMainWindowBehindThePracticeGivesTheKeysBack() {
        openRepeat(0, 17);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));

        guitest::Activate(program::MainWindow());
        QTRY_COMPARE(QApplication::activeWindow(), program::PracticeWindow());
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"));
    }

    // A held key repeats; only its last release is a check ("aa" once, never "a" on the way).
    void autoRepeatedReleaseIsNotACheck() {
        openRepeat(0, 17);
        QLineEdit* box = guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1");
        auto send = [box](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), repeat);
            QApplication::sendEvent(box, &event);
        };
        send(QEvent::KeyPress, false);
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
        QCOMPARE(errors().size(), 0);
        send(QEvent::KeyRelease, false);
        QCOMPARE(errors().size(), 1);
        QCOMPARE(errors()[0].text, QStringLiteral("'aa' は整数ではありません."));
    }

    // Regression (monkey seed 4): Enter held down on the error box. Its press closed the box, its
    // auto-repeated presses then reached the answer box, and the real release that followed was
    // taken as a check of the same text, so the box came back with no new key pressed.
    void heldKeyThatDismissedTheErrorBoxDoesNotBringItBack_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Enter") << int(Qt::Key_Return) << QString();
        QTest::newRow("letter") << int(Qt::Key_B) << QStringLiteral("b");
    }
    void heldKeyThatDismissedTheErrorBoxDoesNotBringItBack() {
        QFETCH(int, key);
        QFETCH(QString, text);
        openRepeat(0, 17);
        QLineEdit* box = guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1");
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_A);
        QCOMPARE(errors().size(), 1);
        // The press went to the error box; the held key repeats into the answer box.
        auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
            QApplication::sendEvent(box, &event);
        };
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyPress, true);
            send(QEvent::KeyRelease, true);
        }
        send(QEvent::KeyPress, true);
        send(QEvent::KeyRelease, false);
        QCOMPARE(errors().size(), 1);
        // A new key is a check again.
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Right);
        QCOMPARE(errors().size(), 2);
    }

    // Regression (monkey seed 2565091557): Escape held down on the error box. Its press closed the
    // box; of the repeats that followed into the answer box, the window system reported one pair
    // as a real release and a new press at the same moment, and the release that ended the hold
    // was taken as a check of the same text, so the box came back with no new key pressed.
    void repeatReportedAsANewPressAfterTheErrorBoxDoesNotBringItBack() {
        openRepeat(0, 17);
        QLineEdit* box = guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1");
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_A);
        QCOMPARE(errors().size(), 1);
        auto send = [box](QEvent::Type type, bool repeat, quint64 time) {
            QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
            event.setTimestamp(time);
            QApplication::sendEvent(box, &event);
        };
        send(QEvent::KeyRelease, true, 1000);
        send(QEvent::KeyPress, true, 1000);
        send(QEvent::KeyRelease, false, 1040);  // this pair's repeat went unnoticed
        send(QEvent::KeyPress, false, 1040);
        send(QEvent::KeyRelease, false, 1080);  // the key let go
        QCOMPARE(errors().size(), 1);
        // A press a moment after a release is a new key again, and so is its release.
        send(QEvent::KeyPress, false, 1300);
        send(QEvent::KeyRelease, false, 1350);
        QCOMPARE(errors().size(), 2);
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(),
                 QStringLiteral("a"));
    }

    // Every band of the rank table at its boundaries, written out: the seconds, the award pictures
    // shown (1 to n) and the title text with its ideographic spaces.
    void completionView_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("awards");
        QTest::addColumn<QString>("title");
        const QString repeat = QStringLiteral("\u3000\u3000くりかえし練習");
        QTest::newRow("0 s") << 0 << 10 << QStringLiteral("\u3000１番\u3000やったね！");
        QTest::newRow("9 s") << 9 << 10 << QStringLiteral("\u3000１番\u3000やったね！");
        QTest::newRow("10 s") << 10 << 9 << QStringLiteral("\u3000２番\u3000おみごと！");
        QTest::newRow("29 s") << 29 << 8 << QStringLiteral("\u3000\u3000３番\u3000さすが！");
        QTest::newRow("30 s") << 30 << 7 << QStringLiteral("４番\u3000はやくなったね！");
        QTest::newRow("42 s") << 42 << 6 << QStringLiteral("５番\u3000ばんがってるね！");
        QTest::newRow("50 s") << 50 << 5 << QStringLiteral("\u3000６番\u3000いよいよだね！");
        QTest::newRow("69 s") << 69 << 4 << QStringLiteral("\u3000\u3000７番\u3000これからだ！");
        QTest::newRow("70 s") << 70 << 3 << QStringLiteral("８番\u3000よくなってきたよ！");
        QTest::newRow("89 s") << 89 << 2 << QStringLiteral("\u3000９番\u3000もうすこし！");
        QTest::newRow("90 s") << 90 << 1 << QStringLiteral("１０番\u3000がんばろうね！");
        QTest::newRow("99 s") << 99 << 1 << QStringLiteral("１０番\u3000がんばろうね！");
        QTest::newRow("100 s") << 100 << 0 << repeat;
        QTest::newRow("250 s") << 250 << 0 << repeat;
    }

    // Ten right answers: the panel goes, the rank text and its pictures come, and the text stays
    // whole and inside the window whatever its length, apart from the pictures.
    void completionView() {
        QFETCH(int, seconds);
        QFETCH(int, awards);
        QFETCH(QString, title);
        openRepeat(1, 1);
        for (int i = 0; i < 9; ++i) {
            g_clock += 7919;
            answerRight();
        }
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 9);
        QVERIFY(guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        QCOMPARE(VisibleAwards(), QList<int>{});
        guitest::Tick(program::PracticeWindow(), seconds);
        answerRight();
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 10);
        QVERIFY(!guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        QVERIFY(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->isVisible());
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->text(), title);
        QList<int> expected;
        for (int n = 1; n <= awards; ++n) {
            expected.append(n);
        }
        QCOMPARE(VisibleAwards(), expected);
        QLabel* label = guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate");
        QVERIFY(label->font().pixelSize() >= 48);
        QCOMPARE(errors().size(), 0);
        relations::Check(program::PracticeWindow());
    }

    // After a completed round the window opens with its problem panel and without pictures;
    // closing after four right answers starts the next round's bar at 0.
    void closeResetsTheWindow() {
        openRepeat(0, 17);
        for (int i = 0; i < 4; ++i) {
            g_clock += 101;
            answerRight();
        }
        type(QStringLiteral("9"));  // a wrong answer left in the box
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 4);
        QTest::mouseClick(guitest::Find<PanelButton>(program::PracticeWindow(), "Panel2"),
                          Qt::LeftButton);
        QVERIFY(!program::PracticeWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(), QString());
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(), QString());
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        QCOMPARE(VisibleCounting(), QList<int>{});
        QCOMPARE(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->text(), QString());
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->text(),
                 QStringLiteral("\u3000\u3000くりかえし練習"));

        openRepeat(1, 17);
        for (int i = 0; i < 10; ++i) {
            g_clock += 101;
            answerRight();
        }
        QVERIFY(!guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        QVERIFY(!VisibleAwards().isEmpty());
        QVERIFY(
            program::PracticeWindow()->windowHandle()->close());  // the title bar's close button
        QVERIFY(!program::PracticeWindow()->isVisible());
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);

        openCombination(0, 17);
        QVERIFY(guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        QCOMPARE(VisibleAwards(), QList<int>{});
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        QCOMPARE(QApplication::focusWidget(),
                 guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1"));
    }

    // A child pressing Escape must not lose the round, asking or complete.
    void escapeDoesNotClose() {
        openRepeat(0, 17);
        type(QStringLiteral("4"));
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(program::PracticeWindow()->isVisible());
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
        for (int i = 0; i < 9; ++i) {
            g_clock += 101;
            answerRight();
        }
        QVERIFY(!guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(program::PracticeWindow()->isVisible());
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 10);
    }

    // Minimising and restoring is not a new showing: the problem, the progress, the seconds and
    // the completion view all stay.
    void minimiseAndRestoreResetNothing() {
        openRepeat(0, 17);
        g_clock = 37;
        type(QStringLiteral("4"));  // now 2 + 4
        guitest::Tick(program::PracticeWindow(), 33);
        g_clock = 5;  // a new opening would now draw other numbers
        program::PracticeWindow()->showMinimized();
        QApplication::processEvents();
        QVERIFY(program::PracticeWindow()->isMinimized());
        program::PracticeWindow()->showNormal();
        QApplication::processEvents();
        QVERIFY(!program::PracticeWindow()->isMinimized());
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                 QStringLiteral("2"));
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text(),
                 QStringLiteral("4"));
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 1);
        QCOMPARE(VisibleCounting(), (QList<int>{12, 13, 16, 17, 18, 19}));

        for (int i = 0; i < 9; ++i) {
            g_clock += 101;
            answerRight();
        }
        // The 33 seconds before the minimising still count: the fourth place, seven awards.
        const QList<int> awards = VisibleAwards();
        QCOMPARE(awards, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        program::PracticeWindow()->showMinimized();
        QApplication::processEvents();
        program::PracticeWindow()->showNormal();
        QApplication::processEvents();
        QCOMPARE(VisibleAwards(), awards);
        QVERIFY(!guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
    }

    // Catches a clock that only the repeat box starts (a combination round would never be
    // timed), a clock that stops at a close, and seconds that carry over between showings.
    void clockStartsWithEitherBoxAndCountsFromEachShowing_data() {
        QTest::addColumn<bool>("combination");
        QTest::newRow("ans1") << false;
        QTest::newRow("Edit1") << true;
    }

    void clockStartsWithEitherBoxAndCountsFromEachShowing() {
        QFETCH(bool, combination);
        Choices choices;
        drill::RandomSource random([] { return g_clock; });
        PracticeWindow form(choices, random, guitest::TestServices());  // its clock has never run
        const auto open = [&] {
            if (combination) {
                form.OpenCombinationRound(2);
            } else {
                form.OpenRepeatRound(0);
            }
            modal::ShowModal(&form);
            QVERIFY(QTest::qWaitForWindowActive(&form));
        };
        g_clock = 17;
        open();
        QVERIFY(!guitest::Find<QTimer>(&form, "Timer1")->isActive());
        QLineEdit* box = combination ? guitest::Find<QLineEdit>(&form, "Edit1")
                                     : guitest::Find<QLineEdit>(&form, "ans1");
        QCOMPARE(QApplication::focusWidget(), box);
        guitest::TypeKey(&form, Qt::Key_9);  // wrong in both rounds
        QVERIFY(guitest::Find<QTimer>(&form, "Timer1")->isActive());

        // Closed after 70 seconds and shown again: the seconds start at 0, the clock keeps
        // running, and a round played at once earns the first place with all ten awards.
        guitest::Tick(&form, 70);
        form.close();
        QVERIFY(guitest::Find<QTimer>(&form, "Timer1")->isActive());
        open();
        QVERIFY(guitest::Find<QTimer>(&form, "Timer1")->isActive());
        for (int i = 0; i < drill::PracticeRound::kLength; ++i) {
            g_clock += 101;
            guitest::AnswerRight(&form);
        }
        QVERIFY(!guitest::Find<QFrame>(&form, "Panel1")->isVisible());
        QCOMPARE(guitest::Find<QLabel>(&form, "lbComplate")->text(),
                 QStringLiteral("\u3000１番\u3000やったね！"));
        form.close();
    }
};

QTEST_MAIN(RensyuFormTest)
#include "practicewindow_test.moc"
