// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A panel used as a push button: a sky-blue face with a raised bevel 2 pixels wide inside a
// 1-pixel flat spacing, its caption centred in a 16-pixel font, lowered while any mouse button
// holds it. A left press and release inside it is a click. No keyboard focus or access.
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
    void SetDown(bool down);

    QString caption_;
    bool down_ = false;         // drawn lowered
    bool leftPressed_ = false;  // the left button went down on it and has not come up
};
