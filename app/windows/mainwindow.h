// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: three exercises side by side, each with its choice and its start button, and a
// close button that ends the program. Its start actions write the program-wide choices (Level,
// RensyuIndex) it is given and show the practice or the test window modally, returning at once;
// the main window stays disabled while that window is open. A start action that comes before the
// practice and test windows exist creates them first (program::CreateHiddenWindows).
#pragma once

#include <QWidget>

#include "windows/choices.h"

class QFrame;
class QLabel;
class QPushButton;
class RadioGroup;

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    // Every control carries its name from the design as its object name.
    explicit TMainForm(Choices& choices, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* Label1;
    QLabel* Label4;
    QFrame* Bevel2;
    RadioGroup* rgRensyu;
    QPushButton* BitBtn2;
    QLabel* Label3;
    QFrame* Bevel1;
    RadioGroup* rgNani;
    QPushButton* StartButton;
    QLabel* Label2;
    QFrame* Bevel3;
    RadioGroup* rgsentaku;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;

    void StartButtonClick();  // the repeat practice
    void BitBtn2Click();      // the combination practice
    void BitBtn3Click();      // the test

    void NameControls();

    Choices& choices_;
};

extern TMainForm* MainForm;
