// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QWidget>
#include <utility>

namespace style {
namespace {

// The design family's name where Windows does not give the Japanese one.
const QString kFontFamilyLatin = QStringLiteral("MS PGothic");

// Proportional Japanese Gothics, best first, for where the design family is missing: fontconfig's
// own fallback for Japanese is usually a fixed-pitch face, which spreads the kana far apart.
const QStringList kSubstitutes = {kFontFamilyLatin,
                                  QStringLiteral("IPAPGothic"),
                                  kOwnFontFamily,
                                  QStringLiteral("VL PGothic"),
                                  QStringLiteral("TakaoPGothic"),
                                  QStringLiteral("IPAexGothic"),
                                  QStringLiteral("Noto Sans CJK JP")};

// The family every font of the program names: the design family, else its first installed
// substitute, else the design family all the same. For a missing family Qt sorts every installed
// font through fontconfig for each size and script: a fifth of the work before the main window's
// first frame. Chosen at the first font made, after the program's own fonts are added.
const QString& InstalledFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        QStringList wanted = kSubstitutes;
        wanted.prepend(kFontFamily);
        for (const QString& candidate : std::as_const(wanted)) {
            for (const QString& name : installed) {
                if (name.compare(candidate, Qt::CaseInsensitive) == 0) {
                    return name;
                }
            }
        }
        return kFontFamily;
    }();
    return family;
}

}  // namespace

int LoadOwnFonts(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || QFontDatabase::hasFamily(kFontFamily) ||
        QFontDatabase::hasFamily(kFontFamilyLatin)) {
        return 0;
    }
    int added = 0;
    // Not the listing's name filters: those are regular expressions, which a browser page runs
    // without a JIT compiler, and took tens of milliseconds of the page's start.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
            !name.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive)) {
            continue;
        }
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) != -1) {
            ++added;
        }
    }
    return added;
}

void InstallFonts(QApplication& app) {
    // For a font that still names the design family (one Qt makes itself).
    QFont::insertSubstitutions(kFontFamily, kSubstitutes);
#ifdef Q_OS_WIN
    LoadOwnFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
#endif
    LoadOwnFonts(kEmbeddedFontFolder);
    app.setFont(Font(12));
}

QFont Font(int pixelHeight) {
    QFont font(InstalledFamily());
    font.setPixelSize(pixelHeight);
    return font;
}

void SetFont(QWidget* widget, int pixelHeight) {
    widget->setFont(Font(pixelHeight));
}

}  // namespace style
