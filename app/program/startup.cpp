// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program/startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>

#include "look/fonts.h"
#include "look/style.h"
#include "widgets/accessibility.h"
#include "windows/modal.h"

namespace program {

void SetupApplication(QApplication& app) {
    style::InstallStyle(app);
    style::InstallFonts(app);
    // A steady text cursor: easy for a child to find, and an open window stays asleep between the
    // practice clock's ticks instead of waking twice a second to blink it.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // Desktops match the windows to the installed entry and its icon by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(FUWARIKO_APP_ID));
    accessibility::Install();
    modal::KeepActivationOnModalWindows(app);
}

}  // namespace program
