// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A small speaker in a window's bottom-right corner (free in all three windows), with sound waves
// while the voice is on, crossed out while it is off. A click switches the voice for the whole
// program (Speech::Toggle), and every window's switch shows it. No keyboard focus; to assistive
// tools a check box "おと", checked while the voice is on, which their toggle action switches.
#pragma once

#include <QWidget>

class Speech;

class SpeakerSwitch : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSize = 32;
    static constexpr int kMargin = 16;  // from the window's right and bottom edges

    // Placed by the size `window` has now; `speech` must outlive it.
    SpeakerSwitch(Speech& speech, QWidget* window);

    bool on() const;
    void toggle();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Speech& speech_;
    bool pressed_ = false;  // the left button went down on it and has not come up
};

// Puts a switch in `window`'s corner, named "SpeakerSwitch"; nothing when speech is null.
void AddSpeakerSwitch(QWidget* window, Speech* speech);
