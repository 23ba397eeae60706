// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/mainwindow.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <utility>

#include "levels.h"
#include "look/fonts.h"
#include "look/pictures.h"
#include "look/style.h"
#include "look/windowlook.h"
#include "program/program.h"
#include "texts/phrases.h"
#include "widgets/controls.h"
#include "widgets/radiogroup.h"
#include "windows/modal.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

TMainForm* MainForm = nullptr;

namespace {

// The caption of all three start buttons.
const QString kStartCaption = QStringLiteral("スタート(&S)");

// The two level choices' items, one for each row of the level table.
const QStringList kLevelItems = {QStringLiteral("かんたん"), QStringLiteral("ふつう"),
                                 QStringLiteral("むずかしい"), QStringLiteral("ちょーむずかしい")};

const QStringList kTargetItems = {QStringLiteral("３の練習"), QStringLiteral("４の練習"),
                                  QStringLiteral("５の練習"), QStringLiteral("６の練習"),
                                  QStringLiteral("７の練習"), QStringLiteral("８の練習"),
                                  QStringLiteral("９の練習"), QStringLiteral("１０の練習")};

RadioGroup* MakeGroup(QWidget* parent, const QStringList& items, int columns, const QRect& r) {
    auto* group = new RadioGroup(items, columns, parent);
    style::SetFont(group, 19);
    group->setGeometry(r);
    return group;
}

}  // namespace

TMainForm::TMainForm(Choices& choices, QWidget* parent) : QWidget(parent), choices_(choices) {
    style::SetupFixedWindow(this, QStringLiteral("MainForm"), 742, 515);

    Label1 = controls::Label(this, QStringLiteral("ふわりこ計算練習"), {159, 24, 375, 48}, 48,
                             style::kBlue);

    // Combination section.
    Label4 = controls::Label(this, QStringLiteral("くみあわせ基本練習"), {114, 96, 162, 19}, 19,
                             style::kGreen);
    Bevel2 = controls::Bevel(this, {135, 104, 473, 153});
    rgRensyu = MakeGroup(this, kTargetItems, 2, {167, 128, 281, 121});
    BitBtn2 = controls::StartButton(this, kStartCaption, {477, 168, 113, 41});

    // Repeat section.
    Label3 = controls::Label(this, QStringLiteral("くりかえし練習"), {24, 272, 114, 19}, 19,
                             style::kGreen);
    Bevel1 = controls::Bevel(this, {32, 280, 329, 153});
    rgNani = MakeGroup(this, kLevelItems, 1, {48, 296, 169, 121});
    StartButton = controls::StartButton(this, kStartCaption, {232, 336, 113, 41});

    // Test section.
    Label2 = controls::Label(this, QStringLiteral("テスト"), {384, 272, 46, 19}, 19, style::kGreen);
    Bevel3 = controls::Bevel(this, {392, 280, 329, 153});
    rgsentaku = MakeGroup(this, kLevelItems, 1, {408, 296, 169, 121});
    BitBtn3 = controls::StartButton(this, kStartCaption, {592, 336, 113, 41});

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("閉じる(&C)"), this);
    BitBtn1->setGeometry(310, 448, 121, 41);
    style::SetFont(BitBtn1, 16);

    // The section titles sit on the frames' top edges and hide the line behind them; a wider
    // substitute font widens them rather than cutting their last character off. Measuring them
    // loads the fonts, which waits until the window is on the screen, just before its first paint.
    controls::WhenFirstExposed(this, [this] {
        for (QLabel* title : {Label4, Label3, Label2}) {
            controls::FitToText(title);
        }
    });
    for (QLabel* title : {Label4, Label3, Label2}) {
        title->setAutoFillBackground(true);
        title->setBackgroundRole(QPalette::Button);
        title->raise();
    }

    // All three start buttons show the S accelerator, but only the first carries it, so Alt+S
    // presses the repeat practice's button instead of cycling the focus between the three.
    BitBtn2->setShortcut(QKeySequence());
    BitBtn3->setShortcut(QKeySequence());

    // Screen readers: each choice is named after its section, each start button says what it
    // starts, since the three captions are alike.
    setAccessibleName(Label1->text());
    rgRensyu->setAccessibleName(Label4->text());
    rgNani->setAccessibleName(Label3->text());
    rgsentaku->setAccessibleName(Label2->text());
    BitBtn2->setAccessibleDescription(phrases::StartCombination());
    StartButton->setAccessibleDescription(phrases::StartRepeat());
    BitBtn3->setAccessibleDescription(phrases::StartTest());
    BitBtn1->setAccessibleDescription(QStringLiteral("おわります"));

    connect(StartButton, &QPushButton::clicked, this, &TMainForm::StartButtonClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TMainForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TMainForm::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // Tab order: StartButton, rgNani, BitBtn1, rgRensyu, BitBtn2, BitBtn3, rgsentaku.
    QList<QWidget*> chain;
    chain << StartButton;
    for (QRadioButton* b : rgNani->buttons())
        chain << b;
    chain << BitBtn1;
    for (QRadioButton* b : rgRensyu->buttons())
        chain << b;
    chain << BitBtn2 << BitBtn3;
    for (QRadioButton* b : rgsentaku->buttons())
        chain << b;
    for (int i = 1; i < chain.size(); ++i) {
        setTabOrder(chain.at(i - 1), chain.at(i));
    }
    NameControls();
    StartButton->setFocus(Qt::OtherFocusReason);
}

void TMainForm::NameControls() {
    controls::Name({
        {Label1, "Label1"},
        {Label4, "Label4"},
        {Bevel2, "Bevel2"},
        {rgRensyu, "rgRensyu"},
        {BitBtn2, "BitBtn2"},
        {Label3, "Label3"},
        {Bevel1, "Bevel1"},
        {rgNani, "rgNani"},
        {StartButton, "StartButton"},
        {Label2, "Label2"},
        {Bevel3, "Bevel3"},
        {rgsentaku, "rgsentaku"},
        {BitBtn3, "BitBtn3"},
        {BitBtn1, "BitBtn1"},
    });
}

void TMainForm::StartButtonClick() {
    program::CreateHiddenWindows();
    RensyuForm->OpenRepeatRound(rgNani->itemIndex());
    modal::ShowModal(RensyuForm);
}

void TMainForm::BitBtn2Click() {
    program::CreateHiddenWindows();
    RensyuForm->OpenCombinationRound(rgRensyu->itemIndex());
    modal::ShowModal(RensyuForm);
}

void TMainForm::BitBtn3Click() {
    program::CreateHiddenWindows();
    choices_.Level = drill::LevelFromItemIndex(rgsentaku->itemIndex());
    modal::ShowModal(Form3);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter presses the focused button; anywhere else (a radio group) it presses the first
    // start button, the repeat practice's.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else {
        StartButton->click();
    }
}
