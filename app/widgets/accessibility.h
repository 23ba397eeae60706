// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What assistive tools (AT-SPI on Linux) are told: the roles of the program's own widgets, and
// what a window has a screen reader say at once to a child who cannot see the screen.
#pragma once

#include <QFrame>

class QLabel;
class QWidget;

namespace accessibility {

// Registers the roles: a PanelButton is a push button named by its caption, with a press action
// that clicks it; a PictureControl a graphic named by its accessible name; a Pane a pane. Call
// once the application object exists.
void Install();

// A QFrame that assistive tools see as a pane. A plain QFrame reads as a frame, AT-SPI's role
// for windows too: a screen reader takes the panel for a window that is never active and keeps
// quiet about every focus inside it.
class Pane : public QFrame {
    Q_OBJECT
  public:
    explicit Pane(QWidget* parent = nullptr);
};

// Whether an assistive tool listens (Qt's accessibility is active).
bool Listening();

// The two calls below are given what the window was told of Listening() and do nothing unless
// `listening`, so that a child without a screen reader meets the windows as they were; neither
// changes anything on screen. Where the build announces (Announces()) the keyboard focus stays
// put; else a reader speaks only what takes the focus, and the focus moves as each call says.

// Tells the new accessible name of `control`, which has the focus and now asks something else
// (an answer box renamed for a new problem); nothing if it lacks the focus. With announcements
// the rename alone tells it. Without, the control gets a fresh accessible interface, a new object
// to assistive tools, and its focus is announced on that.
void AnnounceFocused(QWidget* control, bool listening);

// Tells a result just shown in `label` (the rank text, the score): its accessible name, else its
// text. Without announcements the focus moves to the label; its focus policy stays, so Tab and
// clicks never stop on it, and a label draws no focus frame: no one sees the move, and the next
// Tab goes on along the window's focus chain.
void ReadOut(QLabel* label, bool listening);

// Whether this build asks a reader to speak words as they are (the announcement event of Qt 6.8
// and newer): the one place that decides, which the tests read too.
bool Announces();

}  // namespace accessibility
