// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start as main() runs it, in a process of its own, so that nothing an earlier test
// did is found loaded: what the main window's first frame and the idle work after it load.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <functional>

#include "guitest.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

namespace {

// The image format plugins mapped into this process, one line of /proc/self/maps each.
QStringList MappedImageFormatPlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly)) {
        return found;
    }
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            found << QString::fromLocal8Bit(line);
        }
    }
    return found;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    // Catches a picture read at start by sniffing its format, as Fusion reads its group box
    // frame: Qt then loads every image format plugin (GIF, ICO, JPEG and the JPEG library) into a
    // program that shows only PNGs, at the main window's first paint.
    void startLoadsNoImageFormatPlugin() {
        if (!QFile::exists(QStringLiteral("/proc/self/maps"))) {
            QSKIP("no /proc/self/maps: the plugins are linked in or listed elsewhere");
        }
        program::SetupApplication(*qApp);
        QStringList loaded{QStringLiteral("not read")};
        bool idleWorkReached = false;
        // Hops through the event loop: the idle work runs one step per pass, each posted behind
        // what is already waiting, so once the windows exist this many passes run all its
        // remaining steps (the two drawings unseen and the pictures).
        std::function<void(int)> hop = [&](int left) {
            if (left == 0) {
                loaded = MappedImageFormatPlugins();
                program::MainWindow()->close();
                return;
            }
            QTimer::singleShot(0, [&hop, left] { hop(left - 1); });
        };
        QTimer poll;
        QElapsedTimer elapsed;
        elapsed.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (program::PracticeWindow() != nullptr && program::TestSheetWindow() != nullptr) {
                idleWorkReached = true;
                poll.stop();
                hop(4 * (PracticeWindow::kAwards + 8));
            } else if (elapsed.elapsed() > 20000) {
                poll.stop();
                program::MainWindow()->close();
            }
        });
        poll.start(10);
        QCOMPARE(program::Run(*qApp), 0);
        QVERIFY(idleWorkReached);
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
