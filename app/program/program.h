// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start and end: the three windows are created in the order main window, practice
// window, test sheet window; the last two stay hidden until opened. All three live until exit.
// At start only the main window is made before it shows; the practice and test sheet windows
// follow at the first idle moment after its first paint, or at the first start action if that
// comes sooner.
#pragma once

#include <QStringList>

#include "windows/services.h"

class QApplication;
struct Choices;

namespace program {

// Creates the program's random source (seed 0, reading services.randomClock) and MainForm, if
// they do not exist yet, with the program-wide choices that all three windows share: `choices`
// when given (it must outlive DestroyWindows()), else the program's own (Level 0, RensyuIndex 0).
// RensyuForm and Form3 stay null until CreateHiddenWindows(), which gives them `services`. Where
// services.speech is given, each window gets a speaker switch (speakerswitch.h) as it is made.
void CreateMainWindow(Services services = {}, Choices* choices = nullptr);
// Creates RensyuForm and then Form3, hidden and given the main window's choices, the program's
// random source and the services of CreateMainWindow(), where they do not exist yet; afterwards
// both are valid. Assistive tools hear nothing of their widgets while they
// are built, only of the windows' showing later. Needs the main window created.
void CreateHiddenWindows();
// Frees the three windows again (in the reverse order), the program's own choices and the random
// source; a CreateMainWindow() after it starts the program's state afresh.
void DestroyWindows();
// Once the main window has painted for the first time, at idle moments, one step at a time: sets
// the program icon (style::SetProgramIcon) where a window manager draws the captions
// (platform::CaptionsInOwnFrames() false), creates the practice and the test sheet window where
// they do not exist yet, prepares each (polished, drawn once unseen; its native window is left to
// its first showing), then decodes and scales their pictures, so that no event a child causes
// later builds a window, decodes or scales a picture or pays for a window's first drawing. Needs
// the main window created; Run() calls it before showing the main window.
void PrepareWhenIdleAfterFirstPaint();
// The services of the program started with `arguments` (its command line, the program first, Qt's
// own options already taken out): the real ones, but for the number pad's default, which
// "--number-pad" makes always shown and "--no-number-pad" never, the last of them winning. Other
// arguments are ignored.
Services ServicesFromArguments(const QStringList& arguments);
// Creates the main window with the services of the application's arguments and the program's voice
// (its speaker switch in each window), shows it and runs the event loop until it is closed; returns
// the exit status, 0. Where the program draws the captions itself, the program icon is set before
// the main window shows, so that its first frame has the caption it keeps.
int Run(QApplication& app);

}  // namespace program
