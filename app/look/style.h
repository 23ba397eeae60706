// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The widget style and colours shared by the three windows: Fusion with a child's changes (radio
// indicators as large as their text, the whole item as its click target, the focus ringed in
// orange from the first showing, default buttons bordered in blue, Fusion's own group box frames).
#pragma once

#include <QColor>

class QApplication;
class QWidget;

namespace style {

inline const QColor kBlue{0, 0, 255};
inline const QColor kGreen{0, 128, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kSkyBlue{166, 202, 240};

// The style's own colours: the focus ring, the border of a default button and of the selected
// radio item, and the two lines of a sunken frame.
inline const QColor kFocusRing{240, 128, 0};
inline const QColor kChoice{30, 90, 200};
inline const QColor kFrameShadow{128, 128, 128};
inline const QColor kFrameLight{255, 255, 255};

// Side of the radio items' round indicator, in pixels: about the height of their 19-pixel text.
inline constexpr int kRadioIndicatorSide = 18;

// Sets the style and its palette for the whole application; once, before any window exists.
void InstallStyle(QApplication& app);

// Gives a widget a text colour: its window text, text and button text alike.
void SetTextColor(QWidget* widget, const QColor& color);

}  // namespace style
