// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test sheet window: twenty sums on a white sheet in two columns of ten, an answer box after
// each "=", a scoring button and the red score with its double underline in the margin.
//
// Every real showing (show() after creation or after a close) gives a fresh sheet: marks and score
// hidden, answers emptied, twenty rows drawn at the current Level, the focus in the first box.
// Minimising and restoring the window is not a new showing and keeps the child's answers.
// Escape does nothing; the window closes only by its close button or the title bar.
// The number pad (numberpad.h) comes with the window where the child's choice, else the services,
// say so; its keys are typed into the focused answer box, and every box's menu offers the choice.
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

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = drill::TestSheet::kRows;

    // Reads the Level of `choices` at every showing, keeps the child's choice of the number pad
    // in it and draws from `random`, which must outlive the window. Every control carries its name
    // from the design as its object name; the unnamed
    // "+" and "=" of row n as plusSign<n>, equalsSign<n>.
    TForm3(Choices& choices, drill::RandomSource& random, Services services = {},
           QWidget* parent = nullptr);

    // Decodes and scales the correct mark before its first showing; every row shares its scaling.
    void PrepareMark();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* Panel1;       // the white sheet; the rows below are its children
    QLabel* Label1;       // the score, empty until scored
    QLabel* Label5;       // upper line of the score's double underline
    QLabel* Label2;       // lower line
    PanelButton* Panel3;  // "さいてん": scores the sheet
    PanelButton* Panel2;  // "閉じる": closes the window

    // The rows: element n - 1 is the control numbered n (Image1 … Image20, lbm1 …, lbn1 …,
    // an1 … an20); rows 1 to 10 form the left column, 11 to 20 the right one.
    std::array<PictureControl*, kRows> Image;  // correct marks, hidden until their row is right
    std::array<QLabel*, kRows> lbm;            // first numbers
    std::array<QLabel*, kRows> lbn;            // second numbers
    std::array<QLabel*, kRows> plusSigns;      // the "+" of each row
    std::array<QLabel*, kRows> equalsSigns;    // the "=" of each row
    std::array<QLineEdit*, kRows> an;          // answer boxes, at most 3 characters
    numberpad::NumberPad* pad_;

    // Focus to an1, then the fill: marks and score hidden, answers emptied, new rows at Level.
    void FormShow();
    // Marks the right rows and shows the score with its double underline. For screen readers each
    // box is described as "せいかい" or "まちがい" until the next showing, and, while a reader
    // listens, the focus goes to the score (see accessibility.h).
    void Panel3Click();
    // Closes the window; the main window becomes usable again.
    void Panel2Click();

    // Enter in answer box n (1 to 19) moves the focus to box n + 1.
    void anKeyPress(int n);
    void HideMarks();
    void NameControls();

    Choices& choices_;
    const Services services_;
    drill::TestSheet sheet_;
};

extern TForm3* Form3;
