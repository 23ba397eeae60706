// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QWidget>

#include "platform.h"

namespace platform {

QString ProgramPath() {
    return QCoreApplication::applicationFilePath();
}

void ShowWindow(QWidget* window) {
    window->show();
}

}  // namespace platform
