// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Modal showing and the error box, both without a nested event loop: each call returns at once and
// the event loop of the program goes on delivering events to the window or box it showed.
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace modal {

// Once per program: whenever a window that a modal window (a practice or test window, an error
// box) blocks is activated, by a click on it or by the window manager, the modal window is raised
// and activated instead, so that the keyboard always reaches the window that takes input. Later
// calls for the same application change nothing.
void KeepActivationOnModalWindows(QApplication& app);

// Shows a window application-modally and activates it: every other window of the program ignores
// input until it is hidden again (closed).
void ShowModal(QWidget* window);

// The error report of the practice window: an error box with the error icon, `text` and an OK
// button, titled with the application title, modal over `parent` (a window, not null). It is
// opened without waiting. Each parent window has one such box, its child, hidden when dismissed
// and shown again with the next text, so that showing errors, however many, adds nothing to what
// the program holds.
void ShowError(QWidget* parent, const QString& text);

}  // namespace modal
