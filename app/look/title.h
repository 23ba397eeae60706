// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application title that names the program's error boxes.
#pragma once

#include <QString>

namespace style {

// The program file's name without its folder and from its first full stop on, every character
// after the first in lower case ("FUWARIKO.bin" -> "Fuwariko").
QString TitleFromProgramPath(const QString& programPath);
// TitleFromProgramPath() of this process's program (platform::ProgramPath).
QString ApplicationTitle();

}  // namespace style
