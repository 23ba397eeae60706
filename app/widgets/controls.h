// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Small factories and helpers for the plain Qt controls every window places at fixed positions
// in logical pixels; each control belongs to its parent.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace controls {

// Gives each object its design name as its object name: what the tests and tools find it by.
void Name(std::initializer_list<std::pair<QObject*, const char*>> named);

// A label at a fixed place, text at its top left, with a font of the given pixel height.
// An invalid colour keeps the palette's text colour.
QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry, int fontPixels,
              const QColor& color = QColor());

// Widens a label to its text where the font runs wider than the design width; left and top stay.
void FitToText(QLabel* label);

// Runs `work` once, as the window's native window is first exposed, just before its first paint:
// work only its drawing needs (text metrics, which load the fonts) then no longer holds the
// window back from the screen.
void WhenFirstExposed(QWidget* window, std::function<void()> work);

// Empties an answer box and forgets its undo history. QLineEdit::clear() records the removal as an
// undo step: every answer of a session would stay in memory, and Ctrl+Z bring a taken one back.
void EmptyBox(QLineEdit* box);

// Keeps a key pressed with Alt, Ctrl or Meta from typing into the box (Alt+S would put "s" in it);
// the platform's editing shortcuts (undo, cut, paste, select all, word and line moves) still work.
// The box takes keys past any input method: one left in hiragana mode would make 1 a composed
// "１". Pasted text still arrives as it is.
void TypeOnlyPlainKeys(QLineEdit* box);

// Draws a label of low lines ("＿＿＿") as one solid line in its text colour, where and as thick
// as the font draws the low line (at least 1 logical pixel, so as thick as the text around it on
// a scaled screen, not one device pixel).
void PaintLowLineSolid(QLabel* label);

// A sunken, etched frame that only draws: closed on all four sides at any scale and face colour,
// beneath the controls it frames, taking no input.
QFrame* Bevel(QWidget* parent, const QRect& geometry);

// A default push button showing the start glyph to the left of its caption (the glyph's right
// frame when the button is disabled).
QPushButton* StartButton(QWidget* parent, const QString& caption, const QRect& geometry);

}  // namespace controls
