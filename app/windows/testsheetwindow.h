// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test sheet window: twenty sums in two columns of ten, an answer box after each "=", a
// scoring button and the red score with its double underline. Every real showing gives a fresh
// sheet at the current level, the focus in the first box; restoring a minimised window keeps the
// child's answers. The sheet can be scored as often as the child likes.
#pragma once

#include <QWidget>
#include <array>

#include "testsheet.h"
#include "windows/choices.h"
#include "windows/services.h"

class PanelButton;
class PictureControl;
class QFrame;
class QLabel;
class QLineEdit;
namespace numberpad {
class NumberPad;
}

class TestSheetWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = drill::TestSheet::kRows;

    // Reads the level of `choices` at every showing and draws from `random`, which must outlive
    // the window.
    TestSheetWindow(Choices& choices, drill::RandomSource& random, Services services = {},
                    QWidget* parent = nullptr);

    // Decodes and scales the correct mark before its first showing; every row shares its scaling.
    void PrepareMark();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* paper_;      // the white sheet; the rows below are its children
    QLabel* score_;      // empty until scored
    QLabel* upperLine_;  // of the score's double underline
    QLabel* lowerLine_;
    PanelButton* scoreButton_;
    PanelButton* closeButton_;

    // Element n - 1 is row n; rows 1 to 10 form the left column, 11 to 20 the right one.
    std::array<PictureControl*, kRows> marks_;  // hidden until their row is right
    std::array<QLabel*, kRows> firsts_;
    std::array<QLabel*, kRows> plusSigns_;
    std::array<QLabel*, kRows> seconds_;
    std::array<QLabel*, kRows> equalsSigns_;
    std::array<QLineEdit*, kRows> answers_;  // at most 3 characters
    numberpad::NumberPad* pad_;

    void MakeControls();
    void MakeRows();
    void NameControls();

    // Marks and score hidden, answers emptied, new rows.
    void NewSheet();
    // Marks the right rows and shows the score. For screen readers each box is described as right
    // or wrong until the next showing.
    void ScoreSheet();
    void CloseClicked();
    // Enter in answer box n (1 to 19) moves the focus to box n + 1.
    void EnterPressed(int n);
    void HideMarks();

    Choices& choices_;
    const Services services_;
    drill::TestSheet sheet_;
};
