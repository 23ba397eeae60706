// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Small factories for the plain controls every window places at fixed positions.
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

// Gives each object its design name as its object name, the name tests and tools find it by.
void Name(std::initializer_list<std::pair<QObject*, const char*>> named);

// A label at a fixed place, text at its top left, with a font of the given pixel height.
// An invalid colour keeps the palette's text colour.
QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry, int fontPixels,
              const QColor& color = QColor());

// Widens a label to its text where the font runs wider than the design width, as a self-sizing
// label does; its left and top stay put.
void FitToText(QLabel* label);

// Runs `work` once, when the window's native window is first exposed, just before its first paint:
// after the window has been mapped, so that work only its drawing needs (text metrics, which load
// the fonts) does not hold the window back from the screen.
void WhenFirstExposed(QWidget* window, std::function<void()> work);

// Empties an answer box and forgets its undo history. QLineEdit::clear() would record the removal
// as one more undoable step, so over a session every answer ever typed would stay in memory (and
// Ctrl+Z would bring an answer already taken back into the box).
void EmptyBox(QLineEdit* box);

// Keeps a key pressed together with Alt, Ctrl or Meta from typing its character into the box
// (Alt+S would put "s" in an answer box); the platform's editing shortcuts (undo, redo, cut,
// copy, paste, select all, word and line moves and deletions) keep working. The box takes the
// keys as the keyboard gives them, past any input method: a Japanese method left in hiragana
// mode would turn the key 1 into a composed "１". Pasted text still arrives as it is.
void TypeOnlyPlainKeys(QLineEdit* box);

// Draws a label of low lines ("＿＿＿") as one solid line in its text colour, where and as thick
// as the font draws the low line, at least 1 pixel. The line is laid out in the window's pixels,
// so on a scaled screen it is as thick as the text around it, not one device pixel.
void PaintLowLineSolid(QLabel* label);

// A sunken frame that only draws; it takes no input and stays beneath the controls it frames.
// It is drawn etched: closed on all four sides at any scale, whatever the face colour.
QFrame* Bevel(QWidget* parent, const QRect& geometry);

// A default push button showing the start glyph to the left of its caption (the glyph's right
// frame when the button is disabled).
QPushButton* StartButton(QWidget* parent, const QString& caption, const QRect& geometry);

}  // namespace controls
