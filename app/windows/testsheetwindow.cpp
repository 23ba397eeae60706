// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/testsheetwindow.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <string>
#include <utility>

#include "look/fonts.h"
#include "look/pictures.h"
#include "look/style.h"
#include "look/windowlook.h"
#include "speech/speech.h"
#include "texts/phrases.h"
#include "widgets/accessibility.h"
#include "widgets/controls.h"
#include "widgets/numberpad.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "windows/controltable.h"

namespace {

using style::kRed;

constexpr int kRowsPerColumn = 10;
constexpr int kSheetFont = 29;

// Tops of rows 1 to 10 of a column, per element, inside the sheet.
constexpr int kMarkTops[kRowsPerColumn] = {10, 53, 96, 139, 182, 225, 268, 311, 354, 398};
constexpr int kNumberTops[kRowsPerColumn] = {11, 54, 97, 140, 183, 226, 269, 312, 355, 398};
constexpr int kPlusTops[kRowsPerColumn] = {11, 53, 96, 139, 181, 224, 267, 309, 352, 398};
constexpr int kAnswerTops[kRowsPerColumn] = {7, 49, 92, 134, 177, 219, 262, 304, 347, 390};

// Lefts of each element in the left and the right column.
struct ColumnLefts {
    int mark, first, plus, second, equals, answer;
};
constexpr ColumnLefts kColumns[2] = {{12, 48, 96, 128, 184, 216}, {288, 328, 376, 408, 464, 496}};

constexpr const char* kUnderline = "＿＿＿＿＿＿＿＿";

// The name of the control numbered n, e.g. "an7".
QString Numbered(const char* stem, int n) {
    return QLatin1String(stem) + QString::number(n);
}

// The answer box. It sets its text in the printed numbers' face and size, undistorted and centred;
// its frame is drawn by hand inside the 2-pixel margin the edit keeps on either side of its text
// (grey, or 2 pixels of the highlight colour while the box has the focus), and the text may reach
// 1 pixel into that margin. Every right answer has one or two digits and fits with room on both
// sides. At 29 pixels the Japanese Gothics' digits are wider than the half-em digits this 49-pixel
// box was laid out for ("100" takes 55 pixels), so a text that would not fit is set only as much
// smaller as it needs, the whole of it in sight.
class AnswerBox : public QLineEdit {
  public:
    explicit AnswerBox(QWidget* parent) : QLineEdit(parent) {
        setMaxLength(3);
        setFont(style::Font(kSheetFont));
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setTextMargins(-kIntoMargin, 0, -kIntoMargin, 0);
        controls::TypeOnlyPlainKeys(this);
        connect(this, &QLineEdit::textChanged, this, &AnswerBox::FitText);
    }

  private:
    static constexpr int kEditMargin = 2;  // QLineEdit's own space on either side of its text
    static constexpr int kIntoMargin = 1;

    void FitText() {
        const int room = width() - 2 * (kEditMargin - kIntoMargin) - 1;  // 1: the cursor
        QFont fitted = style::Font(kSheetFont);
        while (fitted.pixelSize() > 12 && QFontMetrics(fitted).horizontalAdvance(text()) > room) {
            fitted.setPixelSize(fitted.pixelSize() - 1);
        }
        if (fitted.pixelSize() != font().pixelSize()) {
            setFont(fitted);
        }
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        const bool focused = hasFocus();
        const int width = focused ? 2 : 1;
        const QColor colour = palette().color(focused ? QPalette::Highlight : QPalette::Dark);
        const QRect box = rect();
        painter.fillRect(box.left(), box.top(), box.width(), width, colour);
        painter.fillRect(box.left(), box.bottom() - width + 1, box.width(), width, colour);
        painter.fillRect(box.left(), box.top(), width, box.height(), colour);
        painter.fillRect(box.right() - width + 1, box.top(), width, box.height(), colour);
    }
};

enum class Kind {
    Paper,   // the white sheet
    Rows,    // the twenty rows, placed by the tables above; kept by the window
    Label,   // controls::Label
    Line,    // a line of the double underline, hidden until scored
    Button,  // PanelButton
};

using Row = ControlRow<Kind>;

QWidget* Make(QWidget* window, const Row& row) {
    const QString text = row.Text();
    switch (row.kind) {
        case Kind::Paper: {
            auto* paper = new accessibility::Pane(window);
            paper->setGeometry(row.place);
            paper->setFrameStyle(QFrame::Panel | QFrame::Raised);
            paper->setLineWidth(1);
            // The window paints itself in the button face; the sheet paints its own ground white.
            paper->setBackgroundRole(QPalette::Window);
            QPalette palette = paper->palette();
            palette.setColor(QPalette::Window, style::kWhite);
            paper->setPalette(palette);
            paper->setAutoFillBackground(true);
            return paper;
        }
        case Kind::Label:
            return controls::Label(window, text, row.place, row.font, row.colour);
        case Kind::Line: {
            QLabel* line = controls::Label(window, text, row.place, row.font, row.colour);
            // At 13 pixels the low line is a hairline that antialiasing turns pale pink, and one
            // device pixel on a scaled screen: it is drawn as one solid line instead.
            controls::PaintLowLineSolid(line);
            line->hide();
            return line;
        }
        case Kind::Button: {
            auto* button = new PanelButton(text, window);
            button->setGeometry(row.place);
            return button;
        }
        case Kind::Rows:
            break;
    }
    return nullptr;
}

}  // namespace

TestSheetWindow::TestSheetWindow(Choices& choices, drill::RandomSource& random, Services services,
                                 QWidget* parent)
    : QWidget(parent), choices_(choices), services_(std::move(services)), sheet_(random) {
    style::SetupFixedWindow(this, QStringLiteral("Form3"), 786, 558);
    MakeControls();
    paper_->setAccessibleName(QStringLiteral("テストの もんだい"));
    score_->setAccessibleName(QStringLiteral("てんすう"));
    setAccessibleName(QStringLiteral("テスト"));

    NameControls();

    for (int i = 1; i < kRows; ++i) {
        setTabOrder(answers_[i - 1], answers_[i]);
    }
    // Enter moves on from boxes 1 to 19; in the last it stays put.
    for (int i = 0; i + 1 < kRows; ++i) {
        connect(answers_[i], &QLineEdit::returnPressed, this, [this, i] { EnterPressed(i + 1); });
    }
    pad_ = new numberpad::NumberPad(this, choices_.numberPad, services_.numberPad,
                                    services_.padKeySide, services_.pixelsPerInch);
    for (QLineEdit* box : answers_) {
        pad_->OfferIn(box);
    }
    connect(scoreButton_, &PanelButton::clicked, this, &TestSheetWindow::ScoreSheet);
    connect(closeButton_, &PanelButton::clicked, this, &TestSheetWindow::CloseClicked);
}

void TestSheetWindow::MakeControls() {
    using enum Kind;
    // clang-format off
    const Row rows[] = {
        // member        kind    place                 text        font colour
        {&paper_,        Paper,  {64, 32, 577, 457}},
        {{},             Rows,   {}},
        {&score_,        Label,  {672, 64, 72, 48},    nullptr,    48, kRed},
        {&upperLine_,    Line,   {656, 104, 104, 13},  kUnderline, 13, kRed},
        {&lowerLine_,    Line,   {656, 112, 104, 13},  kUnderline, 13, kRed},
        {&scoreButton_,  Button, {656, 224, 111, 41},  "さいてん"},
        {&closeButton_,  Button, {310, 496, 129, 41},  "閉じる"},
    };
    // clang-format on
    for (const Row& row : rows) {
        if (row.kind == Rows) {
            MakeRows();
        } else {
            row.member.Keep(Make(this, row));
        }
    }
}

void TestSheetWindow::MakeRows() {
    for (int i = 0; i < kRows; ++i) {
        const int n = i + 1;
        const ColumnLefts& x = kColumns[i / kRowsPerColumn];
        const int r = i % kRowsPerColumn;

        marks_[i] = new PictureControl(paper_);
        marks_[i]->setGeometry(x.mark, kMarkTops[r], 33, 33);
        marks_[i]->setPicture(&pictures::CorrectMark);
        marks_[i]->hide();
        marks_[i]->setAccessibleName(QStringLiteral("せいかい（%1ばん）").arg(n));

        firsts_[i] =
            controls::Label(paper_, QString(), {x.first, kNumberTops[r], 37, 29}, kSheetFont);
        plusSigns_[i] = controls::Label(paper_, QStringLiteral("+"), {x.plus, kPlusTops[r], 15, 29},
                                        kSheetFont);
        seconds_[i] =
            controls::Label(paper_, QString(), {x.second, kNumberTops[r], 37, 29}, kSheetFont);
        equalsSigns_[i] = controls::Label(paper_, QStringLiteral("="),
                                          {x.equals, kNumberTops[r], 15, 29}, kSheetFont);
        controls::FitToText(plusSigns_[i]);
        controls::FitToText(equalsSigns_[i]);

        answers_[i] = new AnswerBox(paper_);
        answers_[i]->setGeometry(x.answer, kAnswerTops[r], 49, 37);
        // The voice says a row's sum as its box is reached.
        SayOnFocus(answers_[i], services_.speech);
    }
}

void TestSheetWindow::PrepareMark() {
    marks_[0]->prepare();
}

void TestSheetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window sends a spontaneous show: the same sheet, answers kept.
    if (event->spontaneous()) {
        return;
    }
    NewSheet();
}

void TestSheetWindow::NewSheet() {
    answers_[0]->setFocus(Qt::OtherFocusReason);
    HideMarks();
    score_->clear();
    score_->setAccessibleName(QStringLiteral("てんすう"));
    upperLine_->hide();
    lowerLine_->hide();
    sheet_.Fill(choices_.level);
    for (int i = 0; i < kRows; ++i) {
        controls::EmptyBox(answers_[i]);
        answers_[i]->setAccessibleDescription(QString());
        firsts_[i]->setText(QString::number(sheet_.rows()[i].first));
        seconds_[i]->setText(QString::number(sheet_.rows()[i].second));
        controls::FitToText(firsts_[i]);
        controls::FitToText(seconds_[i]);
        // A screen reader names each box by the sum it answers.
        answers_[i]->setAccessibleName(
            phrases::SheetRowSum(i + 1, sheet_.rows()[i].first, sheet_.rows()[i].second));
    }
    Say(services_.speech, this, {phrases::StartTest(), answers_[0]->accessibleName()});
}

void TestSheetWindow::NameControls() {
    controls::Name({
        {paper_, "Panel1"},
        {score_, "Label1"},
        {upperLine_, "Label5"},
        {lowerLine_, "Label2"},
        {scoreButton_, "Panel3"},
        {closeButton_, "Panel2"},
    });
    for (int i = 0; i < kRows; ++i) {
        const int n = i + 1;
        marks_[i]->setObjectName(Numbered("Image", n));
        firsts_[i]->setObjectName(Numbered("lbm", n));
        plusSigns_[i]->setObjectName(Numbered("plusSign", n));
        seconds_[i]->setObjectName(Numbered("lbn", n));
        equalsSigns_[i]->setObjectName(Numbered("equalsSign", n));
        answers_[i]->setObjectName(Numbered("an", n));
    }
}

void TestSheetWindow::EnterPressed(int n) {
    answers_[n]->setFocus(Qt::TabFocusReason);
}

void TestSheetWindow::HideMarks() {
    for (PictureControl* mark : marks_) {
        mark->hide();
    }
}

void TestSheetWindow::ScoreSheet() {
    HideMarks();
    std::array<std::string, kRows> answers;
    for (int i = 0; i < kRows; ++i) {
        answers[i] = answers_[i]->text().toStdString();
    }
    const drill::SheetScore result = sheet_.Score(answers);
    for (int i = 0; i < kRows; ++i) {
        marks_[i]->setVisible(result.right[i]);
    }
    score_->setText(QString::number(result.score));
    // A screen reader hears the score itself, not only what the label is for.
    score_->setAccessibleName(phrases::Score(result.score));
    controls::FitToText(score_);
    upperLine_->show();
    lowerLine_->show();
    // A screen reader tells each row's result when its box is reached, and reads the score now.
    for (int i = 0; i < kRows; ++i) {
        answers_[i]->setAccessibleDescription(result.right[i] ? QStringLiteral("せいかい")
                                                              : QStringLiteral("まちがい"));
    }
    accessibility::ReadOut(score_, services_.listening());
    Say(services_.speech, this, {phrases::Score(result.score)});
}

void TestSheetWindow::CloseClicked() {
    close();
}
