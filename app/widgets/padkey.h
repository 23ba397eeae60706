// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One key of the number pad: a sky-blue face with a raised bevel, lowered while held, its digit
// or the erase sign in blue. It takes no focus; it reports its press and release to its pad,
// which sends them on as a keyboard's key (numberpad.h).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "widgets/padlayout.h"

class QPainter;

namespace numberpad {

inline constexpr int kEraseIndex = kKeys - 1;

// What a keyboard's key event of key `index` carries: Qt::Key_0 to Qt::Key_9 with the digit as
// text, or Qt::Key_Backspace with "\b".
int KeyCode(int index);
QString KeyText(int index);

class PadKey : public QWidget {
  public:
    // Called as the key goes down (press true) and comes up, with the event's timestamp.
    using Sender = std::function<void(int index, bool press, quint64 timestamp)>;

    // Named "padKey0" to "padKey9" or "padErase"; to assistive tools the digit or "けす".
    PadKey(QWidget* pad, int index, Sender send);

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    static void DrawEraseSign(QPainter* painter, const QRectF& face);
    bool Down() const { return touchHeld_ || mouseHeld_; }
    void SetHeld(bool held, quint64 timestamp, bool& source);

    int index_;
    Sender send_;
    bool touchHeld_ = false;  // while any finger holds the key
    bool mouseHeld_ = false;  // while the left mouse button holds it
};

}  // namespace numberpad
