// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The design font, "ＭＳ Ｐゴシック", or where it is missing the first installed proportional
// Japanese Gothic in its place, named directly so that Qt never searches its fallbacks.
#pragma once

#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace style {

inline const QString kFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// The program's own font (font/own_font.cmake): IPAPGothic's glyphs of every character the program
// shows, and only those; the whole IPAPGothic comes first where both are there.
inline const QString kOwnFontFamily = QStringLiteral("Fuwariko Gothic");

// Fonts built into the program (FUWARIKO_EMBED_FONT); apart from Qt's own ":/fonts".
inline const QString kEmbeddedFontFolder = QStringLiteral(":/fuwariko/fonts");

// Adds the .ttf and .otf fonts in `folder` and returns how many, only where the folder exists and
// the design family is missing; without the folder it does not even read the font database.
int LoadOwnFonts(const QString& folder);

// Once, before any window exists: the substitutions for the design family, the program's own fonts
// (beside the program on Windows, and built in) and the base font of 12 pixels.
void InstallFonts(QApplication& app);

// The design font at a character height in pixels; the family is chosen at the first call.
QFont Font(int pixelHeight);
void SetFont(QWidget* widget, int pixelHeight);  // Font(pixelHeight)

}  // namespace style
