// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "program/program.h"
#include "program/startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Run() creates the main window, so the style and fonts are installed before it.
    program::SetupApplication(app);
    return program::Run(app);
}
