// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linux: the screen's size in millimetres as the X server has it from the monitor's EDID.

#include <QScreen>
#include <QWidget>

#include "platform/platform.h"

namespace platform {

double PixelsPerInch(const QWidget* window) {
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    return screen != nullptr && screen->physicalSize().width() > 0 ? screen->physicalDotsPerInch()
                                                                   : 0;
}

}  // namespace platform
