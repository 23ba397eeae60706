// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice window, in which both practices run: one problem at a time in the problem panel,
// each answer taken at the key release that completes it, ten right answers to a round, then the
// rank text and its award pictures.
//
// Contract:
//   - OpenRepeatRound / OpenCombinationRound arrange the window, set Level / RensyuIndex in the
//     program-wide choices it was given and start a round, which reseeds and draws the first
//     problem; the caller then shows the window modally. The window only turns events into the
//     round's outcomes and the outcomes into labels and pictures.
//   - A real showing (not the restoring of a minimised window) shows the problem panel with the
//     focus in the visible answer box, sets ElapsedSeconds to 0 and hides the award pictures.
//   - Every close, the title bar's included, empties the numbers, returns the progress bar to 0
//     and hides the counting pictures.
//   - An answer box checks its text at a key release only when it also received that key's first
//     (not auto-repeated) press, and not at an auto-repeated release. A text that is not an integer
//     is reported through the error report it was given, with "'<text>' は整数ではありません."; the
//     round stays as it was.
//   - The first text change in either answer box starts the one-second clock, which then keeps
//     running for the rest of the program.
//   - Escape does nothing; the window closes by "閉じる" or the title bar.
//   - For screen readers (see accessibility.h): each new problem is announced on the focused box;
//     at the end of a round, while a reader listens, the focus goes to the rank text.
//   - The number pad (numberpad.h) comes with the window where the child's choice, else the
//     services, say so; its keys are typed into the focused answer box, and both boxes' menus
//     offer the choice.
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

class TRensyuForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kAwards = drill::kAwardCount;
    static constexpr int kPictures = kAwards + 10;

    // Draws from `random`, which must outlive the window. Every control carries its name from the
    // design as its object name.
    TRensyuForm(Choices& choices, drill::RandomSource& random, Services services = {},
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
    // Seconds of the round; 0 at every showing, one more at every tick.
    std::int32_t ElapsedSeconds = 0;

    QLabel* lbComplate;  // the practice's title, then the rank text
    // Element n - 1 is the control numbered n: Image1 … Image10 the award pictures, Image11 …
    // Image15 the counting pictures above the first number, Image16 … Image20 above the second.
    std::array<PictureControl*, kPictures> Image;
    QFrame* Panel1;  // the problem area; the controls below are its children
    QFrame* Shape1;  // the empty box beside the instruction
    QLabel* Label1;  // "に、すうじをいれてね。"
    QFrame* Bevel2;
    QLabel* number1;
    QLabel* Label4;  // "+"
    QFrame* Bevel1;
    QLabel* number2;
    QLineEdit* Edit1;  // the combination answer
    QLabel* Label5;    // "="
    QFrame* Bevel3;
    QLabel* lbkekka;  // the combination target
    QLineEdit* ans1;  // the repeat answer
    QProgressBar* pBsinkou;
    PanelButton* Panel2;  // "閉じる"
    QTimer* Timer1;
    numberpad::NumberPad* pad_;

    void FormShow();
    void FormClose();
    // Both answer boxes share these two handlers.
    void ans1Change();
    void ans1KeyUp(QLineEdit* box);
    void Timer1Timer();
    void Panel2Click();

    // The check shared by both boxes; on the tenth right answer the completion view follows.
    void CheckAnswer(QLineEdit* box);
    // Writes the round's numbers into the labels, with counting pictures where the round has them.
    void ShowProblem();
    // Slots of a number in filling order show the first `count` of them; the rest are hidden.
    void ShowCountingPictures(int firstCount, int secondCount);
    void ShowRank();
    // Sets the title text, smaller than 64 pixels only where it would not fit the window.
    void SetTitle(const QString& text);
    void NameControls();
    void RepeatArrangement();
    void CombinationArrangement();
    void StartClock();

    Choices& choices_;
    const Services services_;
    drill::PracticeRound round_;
    HeldKeys keysInAns1_;
    HeldKeys keysInEdit1_;
};

extern TRensyuForm* RensyuForm;
