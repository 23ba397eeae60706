// The look shared by the three windows: the font, the colours, the widget style, and the
// application title that names the program's error boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace style {

inline const QColor kBlue{0, 0, 255};
inline const QColor kGreen{0, 128, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kSkyBlue{166, 202, 240};

// The design font family. It is not installed on Linux desktops; font substitutions registered by
// SetupApplication() map it to the proportional Japanese Gothics that are.
inline const QString kFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// Called once before any window exists: one widget style on every desktop, the font substitutions,
// the base font of 12 pixels.
void SetupApplication(QApplication& app);

// The design font at a character height in pixels.
QFont Font(int pixelHeight);

// Gives a label, button or other widget a font of the given pixel height and, optionally, a text
// colour.
void SetFont(QWidget* widget, int pixelHeight);
void SetTextColor(QWidget* widget, const QColor& color);

// A top-level window of fixed client size with a caption, a system menu and a minimise button but
// no maximise button, on the button-face background.
void SetupFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight);

// Puts a window in the centre of its screen's available area.
void CentreOnScreen(QWidget* window);

// The program file's name without its directory and from its first full stop on, every
// character after the first in lower case ("FUWARIKO.bin" -> "Fuwariko").
QString TitleFromProgramPath(const QString& programPath);
// TitleFromProgramPath() of this process's program file.
QString ApplicationTitle();

}  // namespace style
