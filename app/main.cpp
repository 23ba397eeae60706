// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "program.h"
#include "style.h"

// The QApplication has to exist before SetupApplication and Run use it; Run's result becomes the
// exit status.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    style::SetupApplication(app);
    return program::Run(app);
}
