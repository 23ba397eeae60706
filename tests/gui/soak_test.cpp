// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long session through the real windows: a thousand practice rounds and a thousand test sheets,
// each opened from the main window, answered key by key, finished and closed as a child does.
// Catches memory that grows with every round or sheet (answer boxes whose undo history keeps every
// answer ever typed, a picture decoded again, a control or a connection made at each opening and
// never freed, events piling up), and a window that stops answering after many openings.
//
// The resident memory is read after the first hundred of each kind, when caches and the glyph
// atlas have filled, and again at the end; it may not have grown by more than 1 MiB. Under
// AddressSanitizer that one comparison is left out: its quarantine holds freed blocks back and
// its shadow memory grows with every allocation, so the figure says nothing about the program.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "guitest.h"
#include "random.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

#if defined(__SANITIZE_ADDRESS__)
#define FUWARIKO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUWARIKO_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr int kCount = 1000;
constexpr int kWarmUp = 100;
constexpr long kAllowedGrowthKiB = 1024;

// Every reseed reads a new value, spread over the whole 64 bits.
std::uint64_t g_clock = 1;
std::uint64_t NextClock() {
    g_clock = g_clock * 6364136223846793005ULL + 1442695040888963407ULL;
    return g_clock;
}

// VmRSS of this process in KiB, or -1 when it cannot be read.
long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return -1;
    }
    // The file reports a size of 0, so it is read whole rather than up to its "end".
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
        }
    }
    return -1;
}

// Lets the event loop run as it would between a child's actions, then waits for the window.
bool Opened(QWidget* window) {
    QApplication::processEvents();
    return window->isVisible() && QTest::qWaitForWindowActive(window);
}

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

  private:
    QString where_;  // the round or sheet being played, named on failure
    std::unique_ptr<guitest::ErrorRecorder> errors_;

    // One whole round: opened by the start action, ten right answers typed, the completion view,
    // closed by "閉じる". Even rounds are repeat rounds at the four levels in turn, odd ones
    // combination rounds at the eight targets in turn.
    void playPracticeRound(int round) {
        const bool repeat = round % 2 == 0;
        where_ = QStringLiteral("practice round %1").arg(round + 1);
        if (repeat) {
            guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"),
                            round / 2 % 4);
            QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                              Qt::LeftButton);
        } else {
            guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"),
                            round / 2 % 8);
            QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                              Qt::LeftButton);
        }
        QVERIFY(Opened(program::PracticeWindow()));
        QLineEdit* box = repeat ? guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")
                                : guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1");
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(), 0);
        if (repeat) {
            QCOMPARE(guitest::ProgramChoices().level, round / 2 % 4 + 1);
        } else {
            QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text(),
                     QString::number(round / 2 % 8 + 3));
        }

        for (int answer = 1; answer <= 10; ++answer) {
            QVERIFY(guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
            const int first =
                guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text().toInt();
            const int expected =
                repeat
                    ? first + guitest::Find<QLabel>(program::PracticeWindow(), "number2")
                                  ->text()
                                  .toInt()
                    : guitest::Find<QLabel>(program::PracticeWindow(), "lbkekka")->text().toInt() -
                          first;
            guitest::TypeNumber(program::PracticeWindow(), expected);
            QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(),
                     answer);
            QCOMPARE(box->text(), QString());
        }
        QVERIFY(!guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isVisible());
        QVERIFY(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->isVisible());
        QVERIFY(guitest::FindIndexed<PictureControl>(program::PracticeWindow(), "Image", 0)
                    ->isVisible());  // a round of seconds earns awards

        QTest::mouseClick(guitest::Find<PanelButton>(program::PracticeWindow(), "Panel2"),
                          Qt::LeftButton);
        QVERIFY(!program::PracticeWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QApplication::processEvents();
    }

    // One whole sheet: opened by the start action, two rows in three answered (one of them
    // wrongly), Enter moving from box to box, scored by "さいてん", closed by "閉じる".
    void playSheet(int sheet) {
        where_ = QStringLiteral("test sheet %1").arg(sheet + 1);
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), sheet % 4);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3"),
                          Qt::LeftButton);
        QVERIFY(Opened(program::TestSheetWindow()));
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(), QString());
        QVector<bool> right(TestSheetWindow::kRows, false);
        int rightCount = 0;
        for (int row = 0; row < TestSheetWindow::kRows; ++row) {
            QCOMPARE(QApplication::focusWidget(),
                     guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", row));
            QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", row)->text(),
                     QString());
            const int sum = guitest::SheetRowSum(row);
            switch ((row + sheet) % 3) {
                case 0:
                    guitest::TypeNumber(program::TestSheetWindow(), sum);
                    right[row] = true;
                    ++rightCount;
                    break;
                case 1:
                    guitest::TypeNumber(program::TestSheetWindow(), sum + 1);
                    break;
                default:
                    break;  // left empty
            }
            if (row + 1 < TestSheetWindow::kRows) {
                guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Return);
            }
        }

        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QString::number(5 * rightCount));
        for (int row = 0; row < TestSheetWindow::kRows; ++row) {
            QCOMPARE(guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", row)
                         ->isVisible(),
                     right[row]);
        }

        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel2"),
                          Qt::LeftButton);
        QVERIFY(!program::TestSheetWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QApplication::processEvents();
    }

    void compareResident(const char* what, long afterWarmUp, long atEnd) {
        qInfo("%s: VmRSS %ld kB after the first %d, %ld kB after %d", what, afterWarmUp, kWarmUp,
              atEnd, kCount);
        QVERIFY(afterWarmUp > 0);
        QVERIFY(atEnd > 0);
#ifdef FUWARIKO_ADDRESS_SANITIZER
        QSKIP("resident memory is not compared under AddressSanitizer");
#else
        // A fall is no leak; only growth counts.
        QVERIFY2(atEnd - afterWarmUp <= kAllowedGrowthKiB,
                 qPrintable(QStringLiteral("Resident memory grew by %1 kB, more than %2 kB\n"
                                           "   Actual   (VmRSS at the end)            : %3 kB\n"
                                           "   Expected (VmRSS after the first %4) : %5 kB")
                                .arg(atEnd - afterWarmUp)
                                .arg(kAllowedGrowthKiB)
                                .arg(atEnd)
                                .arg(kWarmUp)
                                .arg(afterWarmUp)));
#endif
    }

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock(NextClock);
    }

    void init() {
        guitest::FreshProgram();
        errors_ = std::make_unique<guitest::ErrorRecorder>();
        where_.clear();
    }

    void cleanup() {
        if (QTest::currentTestFailed() && !where_.isEmpty()) {
            qWarning("failed in %s", qPrintable(where_));
        }
        program::PracticeWindow()->close();
        program::TestSheetWindow()->close();
        errors_.reset();
    }

    void cleanupTestCase() {
        guitest::SetClock({});
    }

    void practiceRounds() {
        long afterWarmUp = -1;
        for (int round = 0; round < kCount; ++round) {
            playPracticeRound(round);
            if (QTest::currentTestFailed()) {
                return;
            }
            if (round + 1 == kWarmUp) {
                afterWarmUp = ResidentKiB();
            }
        }
        where_.clear();
        QVERIFY(errors_->reports.isEmpty());
        compareResident("practice rounds", afterWarmUp, ResidentKiB());
    }

    // Regression (monkey): every error box, made afresh and freed, left the pictures of its parts
    // behind in the program-wide cache of drawn style parts, under keys of its own (each new
    // widget's palette and icon have keys of their own) that no later box asked for again, until
    // that cache held its limit of 10 MiB. Real boxes, each drawn and dismissed with Enter.
    void errorBoxesLeaveNothingBehind() {
        errors_.reset();  // the real box
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(Opened(program::PracticeWindow()));
        long afterWarmUp = -1;
        for (int shown = 0; shown < kCount; ++shown) {
            where_ = QStringLiteral("error box %1").arg(shown + 1);
            guitest::TypeKey(program::PracticeWindow(), Qt::Key_A);
            QPointer<QMessageBox> box = guitest::OpenErrorBox();
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QApplication::processEvents();  // drawn, its button's picture cached
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            QTRY_VERIFY(guitest::Dismissed(box));
            // The window system gives the focus back to the window under the box.
            program::PracticeWindow()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
            guitest::TypeKey(program::PracticeWindow(), Qt::Key_Backspace);
            if (shown + 1 == kWarmUp) {
                afterWarmUp = ResidentKiB();
            }
        }
        where_.clear();
        compareResident("error boxes", afterWarmUp, ResidentKiB());
    }

    void testSheets() {
        long afterWarmUp = -1;
        for (int sheet = 0; sheet < kCount; ++sheet) {
            playSheet(sheet);
            if (QTest::currentTestFailed()) {
                return;
            }
            if (sheet + 1 == kWarmUp) {
                afterWarmUp = ResidentKiB();
            }
        }
        where_.clear();
        QVERIFY(errors_->reports.isEmpty());
        compareResident("test sheets", afterWarmUp, ResidentKiB());
    }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
