// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number pad: a window of keys 1 to 9, 0 and erase beside an exercise window (the practice or
// the test sheet window), for a child with a touch screen and no keyboard. A tap on a key is that
// key typed into the focused answer box. Where the pad goes: padlayout.h; its keys: padkey.h.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "widgets/padlayout.h"

class QLineEdit;

namespace numberpad {

class PadKey;

// A frameless tool window, the exercise window's child: outside it, since the exercise windows
// keep their fixed sizes and a pad inside would cover their controls; its child, so that its
// input is not blocked while that window is modal (a box over that window blocks it, as it blocks
// the answer boxes' keys). It never takes the focus or the activation. It shows with its window
// (also when restored from minimised) while wanted(), hides with it and moves with it, and is
// placed again when a browser page's screen changes its size; never on Wayland, where a program
// cannot place a window of its own.
class NumberPad : public QWidget {
    Q_OBJECT
  public:
    // A pad for `exercise`, a top-level window, which owns it. `childChoice` is the program-wide
    // choice and must outlive the pad; `byDefault` decides while it is unset. `askedKeySide`, where
    // given and above 0 when the pad is placed, is the keys' side; else KeySide sets it from
    // `pixelsPerInch` of the exercise window's screen (empty or 0: 96 per inch).
    NumberPad(QWidget* exercise, std::optional<bool>& childChoice, std::function<bool()> byDefault,
              std::function<int()> askedKeySide = {},
              std::function<double(const QWidget*)> pixelsPerInch = {});

    // The child's choice, once made for the rest of the run in every exercise window; until then
    // `byDefault` (the windows' services: whether a touch screen is there).
    bool wanted() const;
    // Adds "すうじの キー" to the context menu of `box`, checked while wanted(); choosing it sets
    // the child's choice the other way and shows or hides the pad at once. Nothing on Wayland.
    void OfferIn(QLineEdit* box);
    // Places the pad by Arrange for its window's place now, with the asked key side where there is
    // one as both the comfortable and the smallest.
    void Place();

    // Sends key `index`'s press or release where the keyboard's would go: to the focus widget of
    // the active window, or of the exercise window while another program's window is active;
    // nowhere if that widget is hidden or disabled. Before the erase key's press an answer box's
    // cursor goes to its end, so that it erases the last digit.
    void Send(int index, bool press, quint64 timestamp);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void FollowExercise();
    void LayOut(int columns, int side);

    QWidget* exercise_;
    std::optional<bool>& childChoice_;
    std::function<bool()> byDefault_;
    std::function<int()> askedKeySide_;
    std::function<double(const QWidget*)> pixelsPerInch_;
    std::array<PadKey*, kKeys> keys_{};
};

}  // namespace numberpad
