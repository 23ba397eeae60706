// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The speaker switch: a small speaker picture in a window's bottom-right corner, drawn with sound
// waves while the voice is on and crossed out while it is off. A click on it switches the voice
// (Speech::Toggle) for the whole program; every window's switch then shows the new state.
//
// It lies over no control of the window (the corner is free in all three), takes no keyboard focus
// and is not in the tab order. Assistive tools see a check box named "おと", checked while the
// voice is on, which their toggle action switches.
#pragma once

#include <QWidget>

class Speech;

class SpeakerSwitch : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSize = 32;
    static constexpr int kMargin = 16;  // from the window's right and bottom edges

    SpeakerSwitch(Speech& speech, QWidget* window);

    bool on() const;
    void toggle();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Speech& speech_;
    bool pressed_ = false;
};

// Puts a switch in `window`'s corner, named "SpeakerSwitch"; nothing when speech is null.
void AddSpeakerSwitch(QWidget* window, Speech* speech);
