// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start as main() runs it, in a process of its own, so that nothing an earlier test
// did is found loaded: what the main window's first frame and the idle work after it load. The
// program runs once, with its idle work to the end (initTestCase); each test judges what was seen.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <functional>

#include "guitest.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

namespace {

// The lines of /proc/self/maps that contain any of `marks`.
QStringList Mapped(const QList<QByteArray>& marks) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly)) {
        return found;
    }
    for (const QByteArray& line : maps.readAll().split('\n')) {
        for (const QByteArray& mark : marks) {
            if (line.contains(mark)) {
                found << QString::fromLocal8Bit(line);
                break;
            }
        }
    }
    return found;
}

QStringList MappedImageFormatPlugins() {
    return Mapped({"/imageformats/"});
}

// The voice's audio module on Linux and the Qt Multimedia it brings.
QStringList MappedVoiceModule() {
    return Mapped({"/voice-output.so", "libQt6Multimedia"});
}

// What the program's start looked like at three moments.
struct Seen {
    bool idleWorkReached = false;
    bool mainWindowPainted = false;
    bool sheetDrawnUnseen = false;
    QStringList voiceAtFirstPaint;
    QStringList voiceWhileSheetDrawnUnseen;
    QStringList voiceAtEnd{QStringLiteral("not read")};
    QStringList imagePluginsAtEnd{QStringLiteral("not read")};
};

// Notes what is mapped at the main window's first paint and when the idle work draws the hidden
// test sheet, the step before its pictures and the voice.
class Watcher : public QObject {
  public:
    explicit Watcher(Seen& seen) : seen_(seen) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
            return false;
        }
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!seen_.mainWindowPainted && window == program::MainWindow()) {
            seen_.mainWindowPainted = true;
            seen_.voiceAtFirstPaint = MappedVoiceModule();
        } else if (!seen_.sheetDrawnUnseen && window == program::TestSheetWindow() &&
                   !window->isVisible()) {
            seen_.sheetDrawnUnseen = true;
            seen_.voiceWhileSheetDrawnUnseen = MappedVoiceModule();
        }
        return false;
    }

  private:
    Seen& seen_;
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private:
    Seen seen_;
    bool haveMaps_ = false;

  private slots:
    void initTestCase() {
        haveMaps_ = QFile::exists(QStringLiteral("/proc/self/maps"));
        if (!haveMaps_) {
            return;
        }
        program::SetupApplication(*qApp);
        Watcher watcher(seen_);
        qApp->installEventFilter(&watcher);
        // Hops through the event loop: the idle work runs one step per pass, each posted behind
        // what is already waiting, so once the windows exist this many passes run all its
        // remaining steps (the two drawings unseen, the pictures and the voice).
        std::function<void(int)> hop = [&](int left) {
            if (left == 0) {
                seen_.imagePluginsAtEnd = MappedImageFormatPlugins();
                seen_.voiceAtEnd = MappedVoiceModule();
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
                seen_.idleWorkReached = true;
                poll.stop();
                hop(4 * (PracticeWindow::kAwards + 8));
            } else if (elapsed.elapsed() > 20000) {
                poll.stop();
                program::MainWindow()->close();
            }
        });
        poll.start(10);
        QCOMPARE(program::Run(*qApp), 0);
        qApp->removeEventFilter(&watcher);
        QVERIFY(seen_.idleWorkReached);
    }

    void init() {
        if (!haveMaps_) {
            QSKIP("no /proc/self/maps: the libraries are linked in or listed elsewhere");
        }
    }

    // Catches a picture read at start by sniffing its format, as Fusion reads its group box
    // frame: Qt then loads every image format plugin (GIF, ICO, JPEG and the JPEG library) into a
    // program that shows only PNGs, at the main window's first paint.
    void startLoadsNoImageFormatPlugin() {
        QVERIFY2(seen_.imagePluginsAtEnd.isEmpty(),
                 qPrintable(seen_.imagePluginsAtEnd.join(QLatin1Char('\n'))));
    }

    // Catches the voice's sound libraries (a few MiB of Qt Multimedia and the sound server's
    // libraries, loaded and relocated) taken in before the main window is complete and settled:
    // linked into the program, loaded as the voice is made, or opened early in the idle work.
    void voiceModuleWaitsForTheSettledWindow() {
        QVERIFY(seen_.mainWindowPainted);
        QVERIFY2(seen_.voiceAtFirstPaint.isEmpty(),
                 qPrintable(seen_.voiceAtFirstPaint.join(QLatin1Char('\n'))));
        QVERIFY(seen_.sheetDrawnUnseen);
        QVERIFY2(seen_.voiceWhileSheetDrawnUnseen.isEmpty(),
                 qPrintable(seen_.voiceWhileSheetDrawnUnseen.join(QLatin1Char('\n'))));
    }

    // Catches a voice left to the child's first word: opening the sound device then delays that
    // word. Once the idle work is done the module is in.
    void voiceModuleOpenedOnceSettled() {
#ifndef Q_OS_LINUX
        QSKIP("the voice is a module of its own on Linux only");
#endif
        QVERIFY2(!seen_.voiceAtEnd.isEmpty(), "the voice's module was not loaded by the idle work");
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
