// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start and end. It owns the three windows, created in the order main window,
// practice window, test sheet window; the last two stay hidden until opened and are created at the
// first idle moment after the main window's first paint, or at the first start action if that
// comes sooner. All three live until DestroyWindows().
#pragma once

#include <QStringList>

#include "windows/services.h"

class MainWindow;
class PracticeWindow;
class QApplication;
class TestSheetWindow;
struct Choices;

namespace program {

// Creates the random source (reading services.randomClock) and the main window, if they do not
// exist yet, with the choices that all three windows share: `choices` when given (it must outlive
// DestroyWindows()), else the program's own. Where services.speech is given, each window gets a
// speaker switch (speakerswitch.h) as it is made.
void CreateMainWindow(Services services = {}, Choices* choices = nullptr);
// Creates the practice and then the test sheet window where they do not exist yet, given the
// services of CreateMainWindow(). Assistive tools hear nothing of their widgets while they are
// built, only of the windows' showing later. Needs the main window.
void CreateHiddenWindows();
// Frees the three windows (in the reverse order), the program's own choices and the random
// source; a CreateMainWindow() after it starts afresh.
void DestroyWindows();
// Once the main window has painted for the first time, at idle moments, one step at a time: the
// program icon where a window manager draws the captions, the hidden windows created and drawn
// once unseen, their pictures decoded, and last the voice prepared (Speech::Prepare), so that
// nothing a child does later waits for that. Needs the main window.
void PrepareWhenIdleAfterFirstPaint();
// The services of the program started with `arguments` (the program first, Qt's own options
// taken out): the real ones, but "--number-pad" shows the number pad always and
// "--no-number-pad" never, the last of them winning.
Services ServicesFromArguments(const QStringList& arguments);
// Creates the main window with the arguments' services and the program's voice, shows it and runs
// the event loop until it is closed; returns the exit status, 0.
int Run(QApplication& app);

// The windows; null before they are created and after DestroyWindows().
::MainWindow* MainWindow();
::PracticeWindow* PracticeWindow();
::TestSheetWindow* TestSheetWindow();

}  // namespace program
