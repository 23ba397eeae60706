// The program's start and end, as main() runs it.
#include <QTimer>

#include "guitest.h"
#include "mainform.h"
#include "rensyudisp.h"
#include "testpeper.h"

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
    // and no question asked.
    void closingTheMainWindowEndsTheProgram() {
        style::SetupApplication(*qApp);
        bool createdHidden = false;
        QTimer::singleShot(0, [&] {
            createdHidden = MainForm != nullptr && MainForm->isVisible() && RensyuForm != nullptr &&
                            !RensyuForm->isVisible() && Form3 != nullptr && !Form3->isVisible();
            MainForm->close();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        const int status = program::Run(*qApp);
        QCOMPARE(status, 0);
        QVERIFY(createdHidden);
        QVERIFY(elapsed.elapsed() < 30000);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
