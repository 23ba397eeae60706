// The main window: three exercises side by side, each with its choice and its start button, and a
// close button that ends the program. Also home of the program-wide choices Level and RensyuIndex.
#pragma once

#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class RadioGroup;

// The level of the repeat practice and the test, 1 to 4; 0 until one of them has been started.
// Both exercises share it: starting either sets it for both.
extern std::int32_t Level;
// The combination practice's choice, 0 to 7; its total is RensyuIndex + 3.
extern std::int32_t RensyuIndex;

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* parent = nullptr);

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

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TMainForm* MainForm;
