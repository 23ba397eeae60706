// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the program's own widgets present themselves to screen readers and other assistive tools
// (over AT-SPI on Linux), and how a window tells a screen reader what a child who cannot see the
// screen needs to hear:
//   - a PanelButton is a push button named by its caption, with a press action that clicks it;
//   - a PictureControl is a graphic named by its accessible name;
//   - a Pane is a panel that holds a window's controls. A plain QFrame reads as a frame, which
//     AT-SPI also calls the windows themselves; a screen reader then takes the panel for a window
//     that is never active and keeps quiet about every focus inside it.
#pragma once

#include <QFrame>

class QLabel;
class QWidget;

namespace accessibility {

// Registers the interfaces above; call once after the application object exists.
void Install();

// A frame that assistive tools see as a pane. It draws and behaves as a QFrame.
class Pane : public QFrame {
    Q_OBJECT
  public:
    explicit Pane(QWidget* parent = nullptr);
};

// Whether an assistive tool listens to the program (Qt's accessibility is active). The two calls
// below are given what the window was told of this and change nothing when none listens, so a
// child without a screen reader meets the windows exactly as they were.
bool Listening();

// A screen reader is told what a child who cannot see the screen must hear at once; each call
// does nothing unless `listening`, and nothing changes on screen. With Qt 6.8 or newer, which
// can ask a reader to speak words as they are (an announcement event), the keyboard focus stays
// where it is; with an older Qt a reader speaks what takes the focus, so the focus is given to the
// control that shows the words, as described at each call.

// The focused control now asks something else (an answer box renamed for a new problem): its
// new accessible name is told. With announcements, the rename itself tells it (a reader that
// takes announcements speaks a new name of the focused control) and nothing more is sent.
// Without, the control is given a fresh accessible interface, which assistive tools meet as a new
// object, and the focus is announced on it. Does nothing unless the control has the focus.
void AnnounceFocused(QWidget* control, bool listening);

// A result has just been shown in a label (the rank text, the score): its accessible name (its
// text when it has none) is told. Without announcements the keyboard focus moves to the label;
// the label keeps its focus policy: Tab and clicks never stop on it, and a label draws no focus
// frame, so no one sees the move. The next Tab leaves it for the window's focus chain as usual.
void ReadOut(QLabel* label, bool listening);

// Whether this build tells a reader through announcements (Qt 6.8 or newer): the one place that
// decides, also read by the tests.
bool Announces();

}  // namespace accessibility
