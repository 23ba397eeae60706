// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What differs between the desktops and a browser page. Each target's folder beside this file
// holds what that target alone compiles (desktop/, linux/, win32/, web/); platform/CMakeLists.txt
// chooses them.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QApplication;
class QWidget;
class Speech;

namespace platform {

// The path that the program's title is made from (style::ApplicationTitle): the program file on a
// desktop; in a browser, which runs no program file, the program's own name.
QString ProgramPath();

// Shows a top-level window at its own fixed size and place. A browser page would otherwise make
// every window fill the page. In a page, a window shown modally (an exercise) is reported to the
// page from its showing to its hiding, so that the page takes a new version only between
// exercises.
void ShowWindow(QWidget* window);

// Whether the program draws its windows' captions, the program icon in them, into the frames it
// shows: in a browser page. A desktop's window manager draws them, and takes the icon whenever it
// is given.
bool CaptionsInOwnFrames();

// Whether the screen changes its size while the program runs, so that the windows are centred
// again each time: in a browser page, which every resize of the browser's window and every turn
// of a tablet resizes. A desktop's windows keep the places they were given.
bool ScreenResizesUnderWindows();

// Whether the child types with a finger, so that the number pad comes with the exercise windows:
// on a desktop, where Qt lists a touch screen; in a browser, where the page's pointer is coarse
// or the device has touch points.
bool TouchScreen();

// How many of the logical pixels of the screen that `window` stands on make an inch of the glass,
// or 0 where the system does not say. On Linux, the screen's physical size as X11 has it from the
// monitor. On Windows, the monitor's own measure (its raw dots per inch) over the window's scale:
// the physical size that Windows gives Qt is worked out from 96 per inch. In a browser page 0: a
// page cannot tell (PadKeySide decides there).
double PixelsPerInch(const QWidget* window);

// The number pad's key side, in the screen's logical pixels, where the platform chooses it, else
// 0: in a browser page, the side that the page chose with the scale it shows its screen at
// (packaging/web/index.html), so that the keys come to at least 12 mm after that scale; on a
// desktop 0, and the pad takes its keys from the screen's physical size.
int PadKeySide();

// Makes closing the last window (the main window: the others are merely hidden) end the program.
// On a desktop the event loop ends and main() returns. A page's event loop never returns to
// main(): the program ends at once, with status 0, and the page offers to start again.
void EndWhenLastWindowCloses(QApplication& app);

// The program's voice (speech.h): on a desktop the clips built in, through the system's sound
// output; in a page the clips' index built in, their samples fetched from the site as first
// wanted, through the browser's audio. nullptr without clips: the windows then say nothing and
// show no speaker switch. `listening` says whether an assistive tool listens.
std::unique_ptr<Speech> MakeVoice(std::function<bool()> listening);

}  // namespace platform
