// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the application is given once, before any window exists: the look (style and fonts), a
// steady text cursor, the desktop entry's id, the accessibility bridge and the keyboard kept on
// modal windows. The program icon follows with style::SetProgramIcon().
#pragma once

class QApplication;

namespace program {

void SetupApplication(QApplication& app);

}  // namespace program
