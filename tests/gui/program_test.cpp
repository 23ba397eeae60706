// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start and end, as main() runs it.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "guitest.h"
#include "look/title.h"
#include "windows/mainwindow.h"
#include "windows/modal.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

class ProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/fuwariko"
                               << "fuwariko";
        QTest::newRow("upper case") << "C:/Programs/FUWARIKO.EXE"
                                    << "Fuwariko";
        QTest::newRow("first full stop") << "/opt/my.prog.bin"
                                         << "my";
        QTest::newRow("mixed") << "kEiSaN"
                               << "keisan";
    }

    void applicationTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(style::TitleFromProgramPath(path), title);
    }

    // Closing the main window while no exercise is open ends the program at once, with status 0
    // and no question asked. Only the main window is made before it shows; the program icon and
    // the practice and test windows follow once it has painted, the windows hidden and without
    // native windows of their own (made that early, a screen reader's review found no lines in
    // them once shown).
    void closingTheMainWindowEndsTheProgram() {
        program::SetupApplication(*qApp);
        bool onlyMainAtFirst = false;
        bool hiddenLater = false;
        QTimer::singleShot(0, [&] {
            onlyMainAtFirst =
                program::MainWindow() != nullptr && program::MainWindow()->isVisible() &&
                program::PracticeWindow() == nullptr && program::TestSheetWindow() == nullptr;
        });
        QTimer poll;
        QElapsedTimer elapsed;
        elapsed.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if ((program::PracticeWindow() == nullptr || program::TestSheetWindow() == nullptr) &&
                elapsed.elapsed() < 20000) {
                return;
            }
            hiddenLater =
                !program::MainWindow()->windowIcon().isNull() &&
                program::PracticeWindow() != nullptr && !program::PracticeWindow()->isVisible() &&
                !program::PracticeWindow()->testAttribute(Qt::WA_WState_Created) &&
                program::TestSheetWindow() != nullptr && !program::TestSheetWindow()->isVisible() &&
                !program::TestSheetWindow()->testAttribute(Qt::WA_WState_Created);
            poll.stop();
            program::MainWindow()->close();
        });
        poll.start(10);
        const int status = program::Run(*qApp);
        QCOMPARE(status, 0);
        QVERIFY(onlyMainAtFirst);
        QVERIFY(hiddenLater);
        QVERIFY(elapsed.elapsed() < 30000);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void startBeforeTheIdleWork_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("repeat, Enter") << QStringLiteral("StartButton") << true;
        QTest::newRow("repeat, click") << QStringLiteral("StartButton") << false;
        QTest::newRow("combination, click") << QStringLiteral("BitBtn2") << false;
        QTest::newRow("test, click") << QStringLiteral("BitBtn3") << false;
    }

    // A child who presses スタート the moment the main window shows, before the program has made
    // the practice and test windows at idle, gets the window opened and working: the first key of
    // an answer counts, the sheet is filled. Catches a start action that reaches a window not yet
    // made, and one made twice (the idle step replacing the open window).
    void startBeforeTheIdleWork() {
        QFETCH(QString, button);
        QFETCH(bool, byKey);
        program::SetupApplication(*qApp);
        bool beforeIdle = false;
        bool opened = false;
        bool working = false;
        QWidget* openedWindow = nullptr;
        QTimer::singleShot(0, [&] {
            beforeIdle =
                program::PracticeWindow() == nullptr && program::TestSheetWindow() == nullptr;
            if (byKey) {
                guitest::TypeKey(program::MainWindow(), Qt::Key_Return);
            } else {
                QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), button),
                                  Qt::LeftButton);
            }
            openedWindow = button == QStringLiteral("BitBtn3")
                               ? static_cast<QWidget*>(program::TestSheetWindow())
                               : static_cast<QWidget*>(program::PracticeWindow());
            opened = openedWindow != nullptr && openedWindow->isVisible() &&
                     QTest::qWaitForWindowActive(openedWindow) &&
                     QApplication::activeModalWidget() == openedWindow;
            if (opened && openedWindow == program::PracticeWindow()) {
                QLineEdit* box =
                    guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->isVisible()
                        ? guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")
                        : guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1");
                const bool focused = box->hasFocus();
                guitest::AnswerRight(program::PracticeWindow());
                working =
                    focused &&
                    guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value() ==
                        1 &&
                    box->text().isEmpty();
            } else if (opened) {
                guitest::TypeText(program::TestSheetWindow(), QStringLiteral("12"));
                working =
                    guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)
                        ->hasFocus() &&
                    guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->text() ==
                        QStringLiteral("12") &&
                    !guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 0)
                         ->text()
                         .isEmpty() &&
                    !guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 0)
                         ->text()
                         .isEmpty();
            }
            // The idle work that follows leaves the open window as it is.
            QTest::qWait(300);
            working = working &&
                      openedWindow == (button == QStringLiteral("BitBtn3")
                                           ? static_cast<QWidget*>(program::TestSheetWindow())
                                           : static_cast<QWidget*>(program::PracticeWindow())) &&
                      openedWindow->isVisible();
            if (openedWindow != nullptr) {
                openedWindow->close();
            }
            program::MainWindow()->close();
        });
        const int status = program::Run(*qApp);
        QCOMPARE(status, 0);
        QVERIFY(beforeIdle);
        QVERIFY(opened);
        QVERIFY(working);
    }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
