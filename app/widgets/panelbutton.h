// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A panel used as a push button: a sky-blue face with a raised inner bevel 2 pixels wide inside a
// flat outer spacing, its caption centred in a 16-pixel font. While any mouse button is held down
// on it the inner bevel is drawn lowered; a left press and release inside it is a click. It takes
// no keyboard focus and has no keyboard access.
#pragma once

#include <QWidget>

class PanelButton : public QWidget {
    Q_OBJECT
  public:
    explicit PanelButton(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    // What a click does, for callers other than the mouse (assistive tools).
    void click() { emit clicked(); }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setDown(bool down);

    QString caption_;
    bool down_ = false;
    bool leftPressed_ = false;
};
