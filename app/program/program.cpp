// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program/program.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "look/windowlook.h"
#include "platform/platform.h"
#include "speech/speech.h"
#include "texts/phrases.h"
#include "widgets/accessibility.h"
#include "widgets/speakerswitch.h"
#include "windows/mainwindow.h"
#include "windows/modal.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

namespace program {
namespace {

// What the program holds between CreateMainWindow() and DestroyWindows().
struct State {
    // Freed by DestroyWindows() only: a window left at exit must not be freed after the
    // application.
    ::MainWindow* main = nullptr;
    ::PracticeWindow* practice = nullptr;
    ::TestSheetWindow* testSheet = nullptr;
    // What the windows share, and the services the hidden windows are given. The choices are the
    // program's own unless CreateMainWindow() was given others.
    std::unique_ptr<Choices> ownChoices;
    Choices* choices = nullptr;
    std::unique_ptr<drill::RandomSource> random;
    Services services;
};
State state;

// Runs its work once, at the first idle moment after the watched window's first paint.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> work_;
};

// Lays out, polishes and draws a hidden window once into an image, so that its first showing finds
// its style and its fonts' glyphs ready. Its native window is left to its first showing: made
// this early, a screen reader's review of the screen later found no lines in the shown window.
// A window already shown (opened before the idle work came to it) has had all this.
void PrepareWindow(QWidget* window) {
    if (window->isVisible()) {
        return;
    }
    window->ensurePolished();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&image);
}

// Builds a hidden window without telling assistive tools of its widgets as they are made. Qt tells
// them of objects still under construction; a screen reader that so met a window while it was
// hidden kept it as not visible once shown (Qt tells of its showing, never of its becoming
// visible), and its review of the screen found no lines in it. Shown, the window is told of as
// usual.
template <typename Window>
void CreateUnannounced(Window*& window) {
    if (window != nullptr) {
        return;
    }
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    window = new Window(*state.choices, *state.random, state.services);
    AddSpeakerSwitch(window, state.services.speech);
    QAccessible::installUpdateHandler(previous);
}

void CreatePracticeWindow() {
    CreateUnannounced(state.practice);
}

void CreateTestSheetWindow() {
    CreateUnannounced(state.testSheet);
}

// What the main window's start buttons open: the exercise window, created first where the idle
// preparation has not come to it yet, shown modally.
Openers ExerciseOpeners() {
    return {
        .repeatRound =
            [](int levelItemIndex) {
                CreateHiddenWindows();
                state.practice->OpenRepeatRound(levelItemIndex);
                modal::ShowModal(state.practice);
            },
        .combinationRound =
            [](int targetItemIndex) {
                CreateHiddenWindows();
                state.practice->OpenCombinationRound(targetItemIndex);
                modal::ShowModal(state.practice);
            },
        .testSheet =
            [] {
                CreateHiddenWindows();
                modal::ShowModal(state.testSheet);
            },
    };
}

using Steps = std::vector<std::function<void()>>;

// Runs the steps in turn, each in its own pass of the event loop behind whatever has arrived
// meanwhile, so that no input waits for more than one of them. The steps not yet run are dropped
// with the context object.
void RunWhenIdle(QObject* context, Steps steps) {
    if (steps.empty()) {
        return;
    }
    QTimer::singleShot(0, context, [context, steps = std::move(steps)]() mutable {
        const std::function<void()> step = std::move(steps.front());
        steps.erase(steps.begin());
        step();
        RunWhenIdle(context, std::move(steps));
    });
}

// A step for each picture the hidden windows show later, decoded and scaled on its own: the ten
// award pictures, the first counting picture (every counting slot shares its scaling) and the
// sheet's first correct mark (every row shares it). The windows exist by the time these run.
void AddPictureSteps(Steps& steps) {
    for (int i = 0; i <= ::PracticeWindow::kAwards; ++i) {
        steps.emplace_back([i] { state.practice->PreparePicture(i); });
    }
    steps.emplace_back([] { state.testSheet->PrepareMark(); });
}

// The idle preparation after the main window's first paint: the start texts' samples asked for
// where they come late, the program icon (where a window manager draws the captions; Run() gives
// it before the show elsewhere), then each missing window created, then each drawn once unseen,
// then the pictures one at a time, then the voice. A start action that comes in between creates
// what it needs itself (ExerciseOpeners), and the steps then find the windows made. The steps go
// with the main window.
void PrepareWindowsAndPictures() {
    Steps steps;
    // Where the voice's samples come from the site (the web page), the start texts' first: each
    // exercise opens with its start text, which then plays at once while the first problem's
    // samples come. The fetch runs in the browser, beside the steps below.
    steps.emplace_back([] {
        if (state.services.speech != nullptr) {
            state.services.speech->Prefetch(
                {phrases::StartRepeat(), phrases::StartCombination(), phrases::StartTest()});
        }
    });
    if (!platform::CaptionsInOwnFrames()) {
        steps.emplace_back([] { style::SetProgramIcon(*qApp); });
    }
    steps.emplace_back(CreatePracticeWindow);
    steps.emplace_back(CreateTestSheetWindow);
    steps.emplace_back([] { PrepareWindow(state.practice); });
    steps.emplace_back([] { PrepareWindow(state.testSheet); });
    AddPictureSteps(steps);
    // The voice last, once the main window has settled and everything else is ready: its clips
    // read and its sound device opened (on Linux a module with Qt Multimedia and the sound
    // server's libraries, a few MiB) before the first word is wanted. A first word wanted sooner
    // makes them itself.
    steps.emplace_back([] {
        if (state.services.speech != nullptr) {
            state.services.speech->Prepare();
        }
    });
    RunWhenIdle(state.main, std::move(steps));
}

}  // namespace

void CreateMainWindow(Services services, Choices* choices) {
    if (state.main != nullptr) {
        return;
    }
    state.services = std::move(services);
    state.random = std::make_unique<drill::RandomSource>(state.services.randomClock);
    if (choices == nullptr) {
        state.ownChoices = std::make_unique<Choices>();
        choices = state.ownChoices.get();
    }
    state.choices = choices;
    state.main = new ::MainWindow(*state.choices, ExerciseOpeners());
    AddSpeakerSwitch(state.main, state.services.speech);
}

void CreateHiddenWindows() {
    CreatePracticeWindow();
    CreateTestSheetWindow();
}

void DestroyWindows() {
    delete std::exchange(state.testSheet, nullptr);
    delete std::exchange(state.practice, nullptr);
    delete std::exchange(state.main, nullptr);
    state.choices = nullptr;
    state.ownChoices.reset();
    state.random.reset();
    state.services = {};
}

void PrepareWhenIdleAfterFirstPaint() {
    new AfterFirstPaint(state.main, PrepareWindowsAndPictures);
}

::MainWindow* MainWindow() {
    return state.main;
}

::PracticeWindow* PracticeWindow() {
    return state.practice;
}

::TestSheetWindow* TestSheetWindow() {
    return state.testSheet;
}

Services ServicesFromArguments(const QStringList& arguments) {
    Services services;
    services.numberPad = platform::TouchScreen;
    services.padKeySide = platform::PadKeySide;
    services.pixelsPerInch = platform::PixelsPerInch;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--number-pad")) {
            services.numberPad = [] { return true; };
        } else if (argument == QLatin1String("--no-number-pad")) {
            services.numberPad = [] { return false; };
        }
    }
    return services;
}

int Run(QApplication& app) {
    const std::unique_ptr<Speech> speech = platform::MakeVoice(accessibility::Listening);
    Services services = ServicesFromArguments(QCoreApplication::arguments());
    services.speech = speech.get();
    CreateMainWindow(services);
    // Closing the main window ends the program, whatever other window is merely hidden.
    platform::EndWhenLastWindowCloses(app);
    PrepareWhenIdleAfterFirstPaint();
    // Where the caption is part of the window's frames, the icon given later would change the
    // caption after the window first appears complete.
    if (platform::CaptionsInOwnFrames()) {
        style::SetProgramIcon(app);
    }
    platform::ShowWindow(state.main);
    app.exec();
    DestroyWindows();
    return 0;
}

}  // namespace program
