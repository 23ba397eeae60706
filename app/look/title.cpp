// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/title.h"

#include <QFileInfo>

#include "platform/platform.h"

namespace style {

QString TitleFromProgramPath(const QString& programPath) {
    // Cuts at the first full stop, not the last: "MY.App.exe" gives "MY" and then "My". A name
    // that begins with one gives an empty title.
    const QString stem = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
    return TitleFromProgramPath(platform::ProgramPath());
}

}  // namespace style
