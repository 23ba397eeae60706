// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: three exercises side by side, each with its choice and its start button, and a
// close button that ends the program. A start button calls its opener with the choice's item
// index; the opener shows the exercise modally and returns at once. Enter presses the focused
// button, or else the repeat practice's.
#pragma once

#include <QWidget>
#include <functional>

#include "windows/choices.h"

class QFrame;
class QLabel;
class QPushButton;
class RadioGroup;

// What the start buttons open; given by the program, which owns the exercise windows. An empty
// opener leaves its button doing nothing.
struct Openers {
    std::function<void(int levelItemIndex)> repeatRound;
    std::function<void(int targetItemIndex)> combinationRound;
    // The test sheet, at the level the main window has just written into the choices.
    std::function<void()> testSheet;
};

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(Choices& choices, Openers openers = {}, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* title_;
    QLabel* combinationTitle_;
    QFrame* combinationFrame_;
    RadioGroup* targets_;
    QPushButton* combinationStart_;
    QLabel* repeatTitle_;
    QFrame* repeatFrame_;
    RadioGroup* repeatLevels_;
    QPushButton* repeatStart_;
    QLabel* testTitle_;
    QFrame* testFrame_;
    RadioGroup* testLevels_;
    QPushButton* testStart_;
    QPushButton* closeButton_;

    void MakeControls();
    void SetTabOrder();
    void NameControls();

    void StartRepeat();
    void StartCombination();
    void StartTest();

    Choices& choices_;
    const Openers openers_;
};
