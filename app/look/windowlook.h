// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the program's top-level windows and error boxes look and where they stand.
#pragma once

#include <QString>
#include <functional>

class QApplication;
class QMessageBox;
class QObject;
class QWidget;

namespace style {

// A window of fixed client size with a caption, a system menu and a minimise button but no
// maximise button, on the button-face background, centred at its first showing (and again after
// each change of the screen's size where the platform has such changes), its focus drawn from the
// start.
void SetupFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight);

// The error box's text at 24 pixels and an OK button of at least 120 x 48 with a 20-pixel caption.
void SetupErrorBox(QMessageBox* box);

// Centres the window's frame in its screen's area for windows (the primary screen's while it has
// none).
void CentreOnScreen(QWidget* window);

// Calls `then` after each change of the size of the screen's area for windows, while `context`
// lives, where the platform has such changes under running windows (a browser page); never on a
// desktop, whose windows keep the places they were given.
void AfterScreenResize(QObject* context, std::function<void()> then);

// Gives every window the program icon at 16, 24, 32 and 48 pixels.
void SetProgramIcon(QApplication& app);

}  // namespace style
