// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice window, in which both practices run: one problem at a time, each answer taken at
// the key release that completes it, ten right answers to a round, then the rank and its award
// pictures. OpenRepeatRound / OpenCombinationRound write the choice and start a round; the caller
// then shows the window modally. Every real showing restarts the round's seconds, every close
// empties the window. A text that is not an integer goes to the error report.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "practice.h"
#include "ranks.h"
#include "widgets/heldkeys.h"
#include "windows/choices.h"
#include "windows/services.h"

class PanelButton;
class PictureControl;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
namespace numberpad {
class NumberPad;
}

class PracticeWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kAwards = drill::kAwardCount;
    static constexpr int kPictures = kAwards + 10;

    // Draws from `random`, which must outlive the window.
    PracticeWindow(Choices& choices, drill::RandomSource& random, Services services = {},
                   QWidget* parent = nullptr);

    // Opens a repeat round at the level of the level choice's item index.
    void OpenRepeatRound(int levelItemIndex);
    // Opens a combination round for the target choice's item index (target index + 3).
    void OpenCombinationRound(int targetItemIndex);

    // Decodes and scales picture `index` (the control numbered index + 1) before its first
    // showing: 0 to kAwards - 1 the award pictures, kAwards the first counting picture, whose
    // scaling every counting slot shares.
    void PreparePicture(int index);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::int32_t elapsedSeconds_ = 0;  // of the round; one more at every tick of the clock

    QLabel* title_;  // the practice's title, then the rank text
    // Element n - 1 is the control numbered n: 1 to 10 the award pictures, 11 to 15 the counting
    // pictures above the first number, 16 to 20 above the second.
    std::array<PictureControl*, kPictures> pictures_;
    QFrame* problem_;  // the controls below are its children
    QFrame* square_;   // the empty box that the instruction speaks of
    QLabel* instruction_;
    QFrame* firstFrame_;
    QLabel* first_;
    QLabel* plus_;
    QFrame* secondFrame_;
    QLabel* second_;
    QLineEdit* combinationAnswer_;
    QLabel* equals_;
    QFrame* targetFrame_;
    QLabel* target_;
    QLineEdit* repeatAnswer_;
    QProgressBar* progress_;
    PanelButton* closeButton_;
    QTimer* clock_;  // started by the first typing, then runs for the rest of the program
    numberpad::NumberPad* pad_;

    void MakeControls();
    void MakeAwardPictures();
    void NameControls();

    void ShowRound();
    void ClearRound();
    // Both answer boxes share these two.
    void AnswerChanged();
    void AnswerKeyReleased(QLineEdit* box);
    void ClockTicked();
    void CloseClicked();

    // On the tenth right answer the rank follows.
    void CheckAnswer(QLineEdit* box);
    // Writes the round's numbers into the labels, with counting pictures where the round has them.
    void ShowProblem();
    // Slots of a number in filling order show the first `count` of them; the rest are hidden.
    void ShowCountingPictures(int firstCount, int secondCount);
    void ShowRank();
    // Sets the title text, smaller than 64 pixels only where it would not fit the window.
    void SetTitle(const QString& text);
    void RepeatArrangement();
    void CombinationArrangement();
    void StartClock();

    Choices& choices_;
    const Services services_;
    drill::PracticeRound round_;
    HeldKeys repeatKeys_;
    HeldKeys combinationKeys_;
};
