// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QWidget>

#include "platform.h"

namespace platform {

QString ProgramPath() {
    return QStringLiteral("fuwariko");
}

void ShowWindow(QWidget* window) {
    // The wasm platform shows every window full screen unless asked for its normal state.
    window->showNormal();
}

}  // namespace platform
