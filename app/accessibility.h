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

// Whether an assistive tool listens to the program (Qt's accessibility is active), or a test has
// said so. The two calls below change nothing when none listens, so a child without a screen
// reader meets the windows exactly as they were.
bool Listening();
// For tests on platforms without an accessibility bridge: true makes Listening() true.
void SetListeningForTests(bool listening);

// The focused control now asks something else (an answer box renamed for a new problem). A
// screen reader speaks a control when the focus reaches it, not when its name changes, so the
// control is given a fresh accessible interface, which assistive tools meet as a new object, and
// the focus is announced on it. Does nothing unless the control has the keyboard focus and a tool
// listens; nothing changes on screen.
void AnnounceFocused(QWidget* control);

// While a tool listens, moves the keyboard focus to a label, so that a screen reader speaks its
// name (a result: the rank text, the score). The label keeps its focus policy: Tab and clicks never
// stop on it, and a label draws no focus frame, so no one sees the move. The next Tab leaves it for
// the window's focus chain as usual.
void FocusForReading(QLabel* label);

}  // namespace accessibility
