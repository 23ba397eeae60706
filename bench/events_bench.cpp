// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What each thing a child does costs, measured through the real windows on Qt's offscreen
// platform: a key release that completes a right answer up to the next problem shown (Level 1, with
// counting pictures), the test sheet's fill and its scoring, the opening of each window, and the
// error box's dismissal.
//
// Every sample is one event, timed on its own, including the processing of the updates it posted
// (repaints into the backing store). Reported per benchmark: median and worst in microseconds, and
// the median of the last tenth of the samples over the median of the first tenth, which stays near
// 1 when nothing grows with the number of rounds played.
//
//   events_bench --first-occurrences N
// times the first occurrence of each event instead: every sample is a fresh process that starts
// the program as it starts (the main window only), lets it go idle as it would after its start
// (half a second of event processing, in which it makes and prepares the other windows), then does
// the one event once. Reports the median and worst of N samples.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "look/windowlook.h"
#include "program/program.h"
#include "program/startup.h"
#include "widgets/panelbutton.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/modal.h"
#include "windows/practicewindow.h"
#include "windows/services.h"
#include "windows/testsheetwindow.h"

namespace {

// Whether an answer that is not an integer opens the real error box; otherwise it is ignored.
bool g_realErrorBox = false;

// The real services, but for the error report, which opens the real box only while
// g_realErrorBox is set.
Services BenchServices() {
    Services services;
    services.reportError = [](QWidget* parent, const QString& text) {
        if (g_realErrorBox) {
            modal::ShowError(parent, text);
        }
    };
    return services;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs `event` once per iteration, timing only it; `prepare` runs untimed before each one.
void Measure(benchmark::State& state, const std::function<void()>& prepare,
             const std::function<void()>& event) {
    std::vector<double> samples;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        event();
        QApplication::processEvents();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1e6);
    }
    const std::size_t tenth = std::max<std::size_t>(1, samples.size() / 10);
    state.counters["median_us"] = Median(samples);
    state.counters["worst_us"] = *std::max_element(samples.begin(), samples.end());
    state.counters["last/first"] = Median({samples.end() - tenth, samples.end()}) /
                                   Median({samples.begin(), samples.begin() + tenth});
}

void TypeKey(QWidget* box, Qt::Key key, bool press) {
    if (press) {
        QTest::keyPress(box, key);
    } else {
        QTest::keyRelease(box, key);
    }
}

Qt::Key DigitKey(int digit) {
    return static_cast<Qt::Key>(Qt::Key_0 + digit);
}

// Types every digit of a two-digit answer but the last (pressed and released, as a child would)
// and gives the last one's key; one-digit answers type nothing.
void TypeAllButLastDigit(QWidget* box, int answer, Qt::Key& last) {
    if (answer >= 10) {
        TypeKey(box, DigitKey(answer / 10), true);
        TypeKey(box, DigitKey(answer / 10), false);
    }
    last = DigitKey(answer % 10);
}

// The control of `window` named `name`, found by its object name as the tests find it; the run
// stops when there is none of that type.
template <typename T>
T* Control(const QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) {
        std::fprintf(stderr, "no control named %s\n", name);
        std::exit(1);
    }
    return control;
}

QPushButton* MainButton(const char* name) {
    return Control<QPushButton>(program::MainWindow(), name);
}

QLineEdit* Ans1() {
    return Control<QLineEdit>(program::PracticeWindow(), "ans1");
}

// The right answers given in the open round, as its progress bar shows them.
int Progress() {
    return Control<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value();
}

// The right answer of the repeat problem shown: the sum of its two numbers.
int Expected() {
    return Control<QLabel>(program::PracticeWindow(), "number1")->text().toInt() +
           Control<QLabel>(program::PracticeWindow(), "number2")->text().toInt();
}

// What a click on a start button runs, without the button's pressed look that a click would add to
// the time: its clicked signal.
void Press(QPushButton* button) {
    emit button->clicked();
}

void OpenRepeatRound(int levelItem) {
    program::PracticeWindow()->close();
    Control<RadioGroup>(program::MainWindow(), "rgNani")->button(levelItem)->click();
    Press(MainButton("StartButton"));
    QApplication::processEvents();
}

void BM_RightAnswerKeyRelease(benchmark::State& state) {
    OpenRepeatRound(0);
    QLineEdit* ans1 = Ans1();
    Qt::Key last = Qt::Key_0;
    Measure(
        state,
        [&] {
            if (Progress() >= 9) {
                OpenRepeatRound(0);  // the tenth answer is the completion, measured apart
            }
            TypeAllButLastDigit(ans1, Expected(), last);
            TypeKey(ans1, last, true);
        },
        [&] { TypeKey(ans1, last, false); });
    program::PracticeWindow()->close();
}

void BM_RoundCompletion(benchmark::State& state) {
    QLineEdit* ans1 = Ans1();
    Qt::Key last = Qt::Key_0;
    Measure(
        state,
        [&] {
            OpenRepeatRound(1);
            while (Progress() < 9) {
                TypeAllButLastDigit(ans1, Expected(), last);
                TypeKey(ans1, last, true);
                TypeKey(ans1, last, false);
            }
            TypeAllButLastDigit(ans1, Expected(), last);
            TypeKey(ans1, last, true);
        },
        [&] { TypeKey(ans1, last, false); });
    program::PracticeWindow()->close();
}

void BM_OpenRepeatPractice(benchmark::State& state) {
    QPushButton* button = MainButton("StartButton");
    Measure(
        state,
        [] {
            program::PracticeWindow()->close();
            QApplication::processEvents();
        },
        [button] { Press(button); });
    program::PracticeWindow()->close();
}

void BM_OpenCombinationPractice(benchmark::State& state) {
    QPushButton* button = MainButton("BitBtn2");
    Measure(
        state,
        [] {
            program::PracticeWindow()->close();
            QApplication::processEvents();
        },
        [button] { Press(button); });
    program::PracticeWindow()->close();
}

void BM_OpenTestSheet(benchmark::State& state) {
    QPushButton* button = MainButton("BitBtn3");
    Measure(
        state,
        [] {
            program::TestSheetWindow()->close();
            QApplication::processEvents();
        },
        [button] { Press(button); });
    program::TestSheetWindow()->close();
}

// The fill as every real showing runs it: a show event that is not the restoring of a minimised
// window, delivered to the open sheet.
void BM_TestSheetFill(benchmark::State& state) {
    Press(MainButton("BitBtn3"));
    Measure(
        state, [] {},
        [] {
            QShowEvent show;
            QCoreApplication::sendEvent(program::TestSheetWindow(), &show);
        });
    program::TestSheetWindow()->close();
}

void BM_TestSheetScoring(benchmark::State& state) {
    Press(MainButton("BitBtn3"));
    std::vector<QLineEdit*> boxes;
    for (int n = 1; n <= TestSheetWindow::kRows; ++n) {
        boxes.push_back(Control<QLineEdit>(program::TestSheetWindow(),
                                           qPrintable(QStringLiteral("an%1").arg(n))));
    }
    PanelButton* score = Control<PanelButton>(program::TestSheetWindow(), "Panel3");
    int round = 0;
    Measure(
        state,
        [&] {
            // A different answer in half the boxes each time, so the marks change.
            for (int i = 0; i < TestSheetWindow::kRows; ++i) {
                boxes[static_cast<std::size_t>(i)]->setText((i + round) % 2 ? QStringLiteral("12")
                                                                            : QString());
            }
            ++round;
        },
        [score] { score->click(); });
    program::TestSheetWindow()->close();
}

// The error box dismissed by Enter: the box hidden, to be shown again for the next error, then the
// practice window under it drawn whole, as the window system asks when the box goes.
void BM_ErrorBoxDismissal(benchmark::State& state) {
    g_realErrorBox = true;
    OpenRepeatRound(0);
    QLineEdit* ans1 = Ans1();
    QPointer<QWidget> box;
    Measure(
        state,
        [&] {
            ans1->setText(QString());
            TypeKey(ans1, Qt::Key_A, true);
            TypeKey(ans1, Qt::Key_A, false);
            QApplication::processEvents();
            box = QApplication::activeModalWidget();
            if (box == program::PracticeWindow()) {
                std::fprintf(stderr, "no error box opened\n");
                std::exit(1);
            }
        },
        [&] {
            QTest::keyPress(box, Qt::Key_Return);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            program::PracticeWindow()->repaint();
        });
    program::PracticeWindow()->close();
    g_realErrorBox = false;
}

// --- First occurrences ---------------------------------------------------------------------------

// Answers the open practice round right until `answers` have been given, the last key release of
// the last answer excepted; its key is left in `last`, pressed.
void AnswerUpTo(int answers, Qt::Key& last) {
    QLineEdit* ans1 = Ans1();
    while (Progress() < answers - 1) {
        TypeAllButLastDigit(ans1, Expected(), last);
        TypeKey(ans1, last, true);
        TypeKey(ans1, last, false);
    }
    TypeAllButLastDigit(ans1, Expected(), last);
    TypeKey(ans1, last, true);
}

struct FirstEvent {
    const char* name;
    std::function<void()> prepare;  // untimed, after the idle start
    std::function<void()> event;    // the one timed occurrence
    bool idleFirst = true;          // false: the event comes before the program has idled at all
};

std::vector<FirstEvent> FirstEvents() {
    static Qt::Key last = Qt::Key_0;
    // What the timed event acts on, found in its untimed preparation.
    static QPushButton* button = nullptr;
    static QLineEdit* ans1 = nullptr;
    static PanelButton* score = nullptr;
    return {
        {"open_repeat_practice",
         [] {
             Control<RadioGroup>(program::MainWindow(), "rgNani")->button(0)->click();
             button = MainButton("StartButton");
         },
         [] { Press(button); }},
        {"open_combination_practice", [] { button = MainButton("BitBtn2"); },
         [] { Press(button); }},
        {"open_test_sheet", [] { button = MainButton("BitBtn3"); }, [] { Press(button); }},
        // A start pressed the moment the main window shows: the windows are made by the opening.
        {"open_repeat_practice_at_once",
         [] {
             if (program::PracticeWindow() != nullptr) {
                 std::fprintf(stderr, "the practice window was made before the opening\n");
             }
             button = MainButton("StartButton");
         },
         [] { Press(button); }, false},
        {"right_answer_key_release",
         [] {
             OpenRepeatRound(0);
             AnswerUpTo(1, last);
             ans1 = Ans1();
         },
         [] { TypeKey(ans1, last, false); }},
        {"round_completion",
         [] {
             OpenRepeatRound(1);
             AnswerUpTo(drill::PracticeRound::kLength, last);
             ans1 = Ans1();
         },
         [] { TypeKey(ans1, last, false); }},
        {"test_sheet_scoring",
         [] {
             Press(MainButton("BitBtn3"));
             QApplication::processEvents();
             for (int n = 1; n <= TestSheetWindow::kRows; n += 2) {
                 Control<QLineEdit>(program::TestSheetWindow(),
                                    qPrintable(QStringLiteral("an%1").arg(n)))
                     ->setText(QStringLiteral("12"));
             }
             score = Control<PanelButton>(program::TestSheetWindow(), "Panel3");
         },
         [] { score->click(); }},
    };
}

// In a fresh process: the idle start, then one occurrence of the named event; prints its time in
// microseconds.
int RunFirstOccurrence(const char* name) {
    for (const FirstEvent& first : FirstEvents()) {
        if (std::strcmp(first.name, name) != 0) {
            continue;
        }
        QElapsedTimer idle;
        idle.start();
        while (first.idleFirst && idle.elapsed() < 500) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        first.prepare();
        const auto start = std::chrono::steady_clock::now();
        first.event();
        QApplication::processEvents();
        const std::chrono::duration<double, std::micro> elapsed =
            std::chrono::steady_clock::now() - start;
        std::printf("%.1f\n", elapsed.count());
        return 0;
    }
    std::fprintf(stderr, "no event %s\n", name);
    return 2;
}

// Runs every first occurrence `samples` times, each in a fresh process, the events interleaved.
int RunFirstOccurrences(const char* program, int samples) {
    std::map<std::string, std::vector<double>> times;
    for (int sample = 0; sample < samples; ++sample) {
        for (const FirstEvent& first : FirstEvents()) {
            QProcess child;
            child.start(QString::fromLocal8Bit(program),
                        {QStringLiteral("--first"), QString::fromLatin1(first.name)});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::fprintf(stderr, "the sample of %s failed\n", first.name);
                return 1;
            }
            times[first.name].push_back(child.readAllStandardOutput().trimmed().toDouble());
        }
    }
    std::printf("first occurrences, %d fresh processes each (microseconds)\n", samples);
    for (const FirstEvent& first : FirstEvents()) {
        const std::vector<double>& values = times[first.name];
        std::printf("%-28s  median %9.1f  worst %9.1f\n", first.name, Median(values),
                    *std::max_element(values.begin(), values.end()));
    }
    return 0;
}

}  // namespace

BENCHMARK(BM_RightAnswerKeyRelease)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundCompletion)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRepeatPractice)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCombinationPractice)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTestSheet)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestSheetFill)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestSheetScoring)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ErrorBoxDismissal)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 3 && std::strcmp(argv[1], "--first-occurrences") == 0) {
        QCoreApplication app(argc, argv);
        return RunFirstOccurrences(argv[0], std::atoi(argv[2]));
    }
    QApplication app(argc, argv);
    program::SetupApplication(app);
    if (argc != 3 || std::strcmp(argv[1], "--first") != 0) {
        style::SetProgramIcon(app);  // in a first-occurrence process, at idle as the program does
    }
    const bool first = argc == 3 && std::strcmp(argv[1], "--first") == 0;
    if (first) {
        // As the program's start does: the main window only, the others made at idle.
        program::CreateMainWindow(BenchServices());
        program::PrepareWhenIdleAfterFirstPaint();
    } else {
        program::CreateMainWindow(BenchServices());
        program::CreateHiddenWindows();
    }
    program::MainWindow()->show();
    QApplication::processEvents();
    if (first) {
        const int status = RunFirstOccurrence(argv[2]);
        program::DestroyWindows();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program::DestroyWindows();
    return 0;
}
