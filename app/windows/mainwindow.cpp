// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/mainwindow.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <array>
#include <utility>

#include "levels.h"
#include "look/fonts.h"
#include "look/style.h"
#include "look/windowlook.h"
#include "texts/phrases.h"
#include "widgets/controls.h"
#include "widgets/radiogroup.h"
#include "windows/controltable.h"

namespace {

using style::kBlue;
using style::kGreen;

constexpr const char* kStartCaption = "スタート(&S)";

// The two level choices' items, one for each row of the level table.
const QStringList kLevelItems = {QStringLiteral("かんたん"), QStringLiteral("ふつう"),
                                 QStringLiteral("むずかしい"), QStringLiteral("ちょーむずかしい")};

const QStringList kTargetItems = {QStringLiteral("３の練習"), QStringLiteral("４の練習"),
                                  QStringLiteral("５の練習"), QStringLiteral("６の練習"),
                                  QStringLiteral("７の練習"), QStringLiteral("８の練習"),
                                  QStringLiteral("９の練習"), QStringLiteral("１０の練習")};

enum class Kind {
    Label,
    Frame,    // controls::Bevel
    Targets,  // the combination totals, two columns
    Levels,   // the four levels, one column
    Start,    // controls::StartButton
    Close,    // a push button with the standard close icon
};

using Row = ControlRow<Kind>;

QWidget* Make(QWidget* window, const Row& row) {
    const QString text = row.Text();
    QWidget* made = nullptr;
    switch (row.kind) {
        case Kind::Label:
            return controls::Label(window, text, row.place, row.font, row.colour);
        case Kind::Frame:
            return controls::Bevel(window, row.place);
        case Kind::Start:
            return controls::StartButton(window, text, row.place);
        case Kind::Targets:
            made = new RadioGroup(kTargetItems, 2, window);
            break;
        case Kind::Levels:
            made = new RadioGroup(kLevelItems, 1, window);
            break;
        case Kind::Close:
            made = new QPushButton(window->style()->standardIcon(QStyle::SP_DialogCloseButton),
                                   text, window);
            break;
    }
    style::SetFont(made, row.font);
    made->setGeometry(row.place);
    return made;
}

}  // namespace

MainWindow::MainWindow(Choices& choices, Openers openers, QWidget* parent)
    : QWidget(parent), choices_(choices), openers_(std::move(openers)) {
    style::SetupFixedWindow(this, QStringLiteral("MainForm"), 742, 515);
    MakeControls();

    // The section titles sit on the frames' top edges and hide the line behind them; a wider
    // substitute font widens them rather than cutting their last character off. Measuring them
    // loads the fonts, which waits until the window is on the screen, just before its first paint.
    const std::array<QLabel*, 3> sectionTitles = {combinationTitle_, repeatTitle_, testTitle_};
    controls::WhenFirstExposed(this, [sectionTitles] {
        for (QLabel* title : sectionTitles) {
            controls::FitToText(title);
        }
    });
    for (QLabel* title : sectionTitles) {
        title->setAutoFillBackground(true);
        title->setBackgroundRole(QPalette::Button);
        title->raise();
    }

    // All three start buttons show the S accelerator, but only the repeat practice's carries it,
    // so that Alt+S presses that one instead of cycling the focus between the three.
    combinationStart_->setShortcut(QKeySequence());
    testStart_->setShortcut(QKeySequence());

    // Screen readers: each choice is named after its section, each start button says what it
    // starts, since the three captions are alike.
    setAccessibleName(title_->text());
    targets_->setAccessibleName(combinationTitle_->text());
    repeatLevels_->setAccessibleName(repeatTitle_->text());
    testLevels_->setAccessibleName(testTitle_->text());
    combinationStart_->setAccessibleDescription(phrases::StartCombination());
    repeatStart_->setAccessibleDescription(phrases::StartRepeat());
    testStart_->setAccessibleDescription(phrases::StartTest());
    closeButton_->setAccessibleDescription(QStringLiteral("おわります"));

    connect(repeatStart_, &QPushButton::clicked, this, &MainWindow::StartRepeat);
    connect(combinationStart_, &QPushButton::clicked, this, &MainWindow::StartCombination);
    connect(testStart_, &QPushButton::clicked, this, &MainWindow::StartTest);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    SetTabOrder();
    NameControls();
    repeatStart_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::MakeControls() {
    using enum Kind;
    // clang-format off
    const Row rows[] = {
        // member            kind     place                 text                 font colour
        {&title_,            Label,   {159, 24, 375, 48},   "ふわりこ計算練習",   48, kBlue},
        {&combinationTitle_, Label,   {114, 96, 162, 19},   "くみあわせ基本練習", 19, kGreen},
        {&combinationFrame_, Frame,   {135, 104, 473, 153}},
        {&targets_,          Targets, {167, 128, 281, 121}, nullptr,              19},
        {&combinationStart_, Start,   {477, 168, 113, 41},  kStartCaption},
        {&repeatTitle_,      Label,   {24, 272, 114, 19},   "くりかえし練習",     19, kGreen},
        {&repeatFrame_,      Frame,   {32, 280, 329, 153}},
        {&repeatLevels_,     Levels,  {48, 296, 169, 121},  nullptr,              19},
        {&repeatStart_,      Start,   {232, 336, 113, 41},  kStartCaption},
        {&testTitle_,        Label,   {384, 272, 46, 19},   "テスト",             19, kGreen},
        {&testFrame_,        Frame,   {392, 280, 329, 153}},
        {&testLevels_,       Levels,  {408, 296, 169, 121}, nullptr,              19},
        {&testStart_,        Start,   {592, 336, 113, 41},  kStartCaption},
        {&closeButton_,      Close,   {310, 448, 121, 41},  "閉じる(&C)",         16},
    };
    // clang-format on
    for (const Row& row : rows) {
        row.member.Keep(Make(this, row));
    }
}

void MainWindow::SetTabOrder() {
    QList<QWidget*> chain;
    chain << repeatStart_;
    for (QRadioButton* b : repeatLevels_->buttons())
        chain << b;
    chain << closeButton_;
    for (QRadioButton* b : targets_->buttons())
        chain << b;
    chain << combinationStart_ << testStart_;
    for (QRadioButton* b : testLevels_->buttons())
        chain << b;
    for (int i = 1; i < chain.size(); ++i) {
        setTabOrder(chain.at(i - 1), chain.at(i));
    }
}

void MainWindow::NameControls() {
    controls::Name({
        {title_, "Label1"},
        {combinationTitle_, "Label4"},
        {combinationFrame_, "Bevel2"},
        {targets_, "rgRensyu"},
        {combinationStart_, "BitBtn2"},
        {repeatTitle_, "Label3"},
        {repeatFrame_, "Bevel1"},
        {repeatLevels_, "rgNani"},
        {repeatStart_, "StartButton"},
        {testTitle_, "Label2"},
        {testFrame_, "Bevel3"},
        {testLevels_, "rgsentaku"},
        {testStart_, "BitBtn3"},
        {closeButton_, "BitBtn1"},
    });
}

void MainWindow::StartRepeat() {
    if (openers_.repeatRound) {
        openers_.repeatRound(repeatLevels_->itemIndex());
    }
}

void MainWindow::StartCombination() {
    if (openers_.combinationRound) {
        openers_.combinationRound(targets_->itemIndex());
    }
}

void MainWindow::StartTest() {
    choices_.level = drill::LevelFromItemIndex(testLevels_->itemIndex());
    if (openers_.testSheet) {
        openers_.testSheet();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter presses the focused button; anywhere else (a radio group) it presses the first
    // start button, the repeat practice's.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else {
        repeatStart_->click();
    }
}
