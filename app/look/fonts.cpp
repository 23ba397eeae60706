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

// Proportional Japanese Gothics, best first, for where the design family is missing. fontconfig's
// own fallback for Japanese text is usually a fixed-pitch face, which spreads the kana far apart.
// The program's own font has the whole IPAPGothic's glyphs for its texts, and only those.
const QStringList kSubstitutes = {kFontFamilyLatin,
                                  QStringLiteral("IPAPGothic"),
                                  kOwnFontFamily,
                                  QStringLiteral("VL PGothic"),
                                  QStringLiteral("TakaoPGothic"),
                                  QStringLiteral("IPAexGothic"),
                                  QStringLiteral("Noto Sans CJK JP")};

// The family every font of the program names: the design family where it is installed, else the
// first of its substitutes that is; where none is, the design family itself. A font that names a
// missing family has Qt search fontconfig's fallbacks for it, sorting every installed font, for
// each size and script before it settles on a face: at start that search took a fifth of the
// work before the main window's first frame. Named directly, the face is found at once. Read
// once, at the first font made, so the fonts that come with the program are added before.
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
    // The suffixes are compared here rather than given to the listing as name filters: those are
    // matched as regular expressions, which a browser page runs without a JIT compiler, and that
    // took tens of milliseconds of the page's start.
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
    // Where anything still names the design family (a font made by Qt itself), the same
    // Gothics stand in for it.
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
