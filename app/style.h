// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look shared by the three windows: the font, the colours, the widget style, and the
// application title that names the program's error boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QMessageBox;
class QWidget;

namespace style {

inline const QColor kBlue{0, 0, 255};
inline const QColor kGreen{0, 128, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kSkyBlue{166, 202, 240};

// The look's own colours: the ring around the control that has the keyboard focus, the border of
// a default button and the selected radio item, and the two lines of a sunken frame.
inline const QColor kFocusRing{240, 128, 0};
inline const QColor kChoice{30, 90, 200};
inline const QColor kFrameShadow{128, 128, 128};
inline const QColor kFrameLight{255, 255, 255};

// Side of the radio items' round indicator, in pixels: about the height of their 19-pixel text.
inline constexpr int kRadioIndicator = 18;

// The design font family, on every Japanese Windows. It is not installed on Linux desktops nor on
// a Windows of another language; there the program's fonts name the first installed of the
// proportional Japanese Gothics that stand in for it, or that come with the program
// (LoadOwnFonts), and substitutions registered by SetupApplication() map the design family to
// them for any font that still names it.
inline const QString kFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// The family of the program's own font: IPAPGothic's glyphs of every character the program shows,
// under a name of its own (the build makes it; font/own_font.cmake). Where both are there, the
// whole IPAPGothic is preferred to it.
inline const QString kOwnFontFamily = QStringLiteral("Fuwariko Gothic");

// The resource folder of fonts built into the program (the build's FUWARIKO_EMBED_FONT, for the
// web), which SetupApplication() loads where the design family is missing. Apart from ":/fonts",
// where Qt keeps the fonts it embeds itself.
inline const QString kEmbeddedFontFolder = QStringLiteral(":/fuwariko/fonts");

// Where the folder exists and the design family is missing (under either of its names), adds the
// fonts in `folder` (the folder "fonts" beside the program on Windows, or kEmbeddedFontFolder) to
// the program's fonts, and returns how many it added. Does nothing where the folder is absent, as
// on Linux, whose packages bring the Gothics, without even reading the font database, which the
// program leaves until its first paint; nor where the design family is there.
int LoadOwnFonts(const QString& folder);

// Called once before any window exists: one widget style on every desktop, the font substitutions,
// the program's own fonts (LoadOwnFonts: beside the program on Windows, and built in), the base
// font of 12 pixels (which loads the font database and chooses the family of every font, see
// Font()), the accessibility bridge, and the keyboard kept on modal windows
// (modal::KeepActivationOnModalWindows). The program icon follows with SetProgramIcon().
//
// The style is Fusion with a child's changes: radio indicators as large as their text with a
// coloured dot for the selected item, and the whole item as its click target; the control with
// the keyboard focus ringed in orange from the moment its window is shown, not only after Tab
// has been pressed; default buttons bordered in blue; the close glyph drawn for every scale. Its
// group box frames are Fusion's, pixel for pixel, drawn without loading any image format plugin.
void SetupApplication(QApplication& app);

// Gives every window the program icon in every size a desktop asks for. On a desktop the program's
// start calls it once its main window has painted: the sizes are decoded then, and the desktop is
// handed the icon a moment after the window appears instead of the window waiting for it. In a
// browser page, where the caption is drawn with the window, it comes before the window shows.
void SetProgramIcon(QApplication& app);

// The design font at a character height in pixels: the design family where it is installed, else
// the first installed of the Gothics that stand in for it, named directly (chosen at the first
// call, which SetupApplication() makes).
QFont Font(int pixelHeight);

// Gives a label, button or other widget the design font at the given pixel height.
void SetFont(QWidget* widget, int pixelHeight);
// Gives a widget a text colour: its window text, text and button text alike.
void SetTextColor(QWidget* widget, const QColor& color);

// A top-level window of fixed client size with a caption, a system menu and a minimise button but
// no maximise button, on the button-face background. Its focus is drawn from its first showing.
void SetupFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight);

// The error box's look: its text at 24 pixels, read at a glance, and an OK button of at least
// 120 x 48 pixels with a 20-pixel caption. Words, icon, buttons and title stay the caller's.
void SetupErrorBox(QMessageBox* box);

// Puts a window in the centre of its screen's available area.
void CentreOnScreen(QWidget* window);

// The program file's name without its directory and from its first full stop on, every
// character after the first in lower case ("FUWARIKO.bin" -> "Fuwariko").
QString TitleFromProgramPath(const QString& programPath);
// TitleFromProgramPath() of this process's program file.
QString ApplicationTitle();

}  // namespace style
