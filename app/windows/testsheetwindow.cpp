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

TForm3* Form3 = nullptr;

namespace {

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

const QString kUnderline = QStringLiteral("＿＿＿＿＿＿＿＿");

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

}  // namespace

TForm3::TForm3(Choices& choices, drill::RandomSource& random, Services services, QWidget* parent)
    : QWidget(parent), choices_(choices), services_(std::move(services)), sheet_(random) {
    style::SetupFixedWindow(this, QStringLiteral("Form3"), 786, 558);

    Panel1 = new accessibility::Pane(this);
    Panel1->setGeometry(64, 32, 577, 457);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    // The window paints itself in the button face; the sheet paints its own ground in white.
    Panel1->setBackgroundRole(QPalette::Window);
    QPalette paper = Panel1->palette();
    paper.setColor(QPalette::Window, style::kWhite);
    Panel1->setPalette(paper);
    Panel1->setAutoFillBackground(true);

    for (int i = 0; i < kRows; ++i) {
        const int n = i + 1;
        const ColumnLefts& x = kColumns[i / kRowsPerColumn];
        const int r = i % kRowsPerColumn;

        Image[i] = new PictureControl(Panel1);
        Image[i]->setGeometry(x.mark, kMarkTops[r], 33, 33);
        Image[i]->setPicture(&pictures::CorrectMark);
        Image[i]->hide();
        Image[i]->setAccessibleName(QStringLiteral("せいかい（%1ばん）").arg(n));

        lbm[i] = controls::Label(Panel1, QString(), {x.first, kNumberTops[r], 37, 29}, kSheetFont);
        plusSigns[i] = controls::Label(Panel1, QStringLiteral("+"), {x.plus, kPlusTops[r], 15, 29},
                                       kSheetFont);
        lbn[i] = controls::Label(Panel1, QString(), {x.second, kNumberTops[r], 37, 29}, kSheetFont);
        equalsSigns[i] = controls::Label(Panel1, QStringLiteral("="),
                                         {x.equals, kNumberTops[r], 15, 29}, kSheetFont);
        controls::FitToText(plusSigns[i]);
        controls::FitToText(equalsSigns[i]);

        an[i] = new AnswerBox(Panel1);
        an[i]->setGeometry(x.answer, kAnswerTops[r], 49, 37);
        // The voice says a row's sum as its box is reached.
        SayOnFocus(an[i], services_.speech);
    }

    Label1 = controls::Label(this, QString(), {672, 64, 72, 48}, 48, style::kRed);
    Label5 = controls::Label(this, kUnderline, {656, 104, 104, 13}, 13, style::kRed);
    Label2 = controls::Label(this, kUnderline, {656, 112, 104, 13}, 13, style::kRed);
    // At 13 pixels the low line is a hairline that antialiasing turns pale pink, and one device
    // pixel on a scaled screen: each label is drawn as one solid red line instead.
    for (QLabel* line : {Label5, Label2}) {
        controls::PaintLowLineSolid(line);
        line->hide();
    }

    Panel3 = new PanelButton(QStringLiteral("さいてん"), this);
    Panel3->setGeometry(656, 224, 111, 41);
    Panel2 = new PanelButton(QStringLiteral("閉じる"), this);
    Panel2->setGeometry(310, 496, 129, 41);
    Panel1->setAccessibleName(QStringLiteral("テストの もんだい"));
    Label1->setAccessibleName(QStringLiteral("てんすう"));
    setAccessibleName(QStringLiteral("テスト"));

    NameControls();

    for (int i = 1; i < kRows; ++i) {
        setTabOrder(an[i - 1], an[i]);
    }
    // Enter moves on from an1 … an19; an20 has no such handler, so Enter there stays put.
    for (int i = 0; i + 1 < kRows; ++i) {
        connect(an[i], &QLineEdit::returnPressed, this, [this, i] { anKeyPress(i + 1); });
    }
    pad_ = new numberpad::NumberPad(this, choices_.NumberPad, services_.numberPad);
    for (QLineEdit* box : an) {
        pad_->OfferIn(box);
    }
    connect(Panel3, &PanelButton::clicked, this, &TForm3::Panel3Click);
    connect(Panel2, &PanelButton::clicked, this, &TForm3::Panel2Click);
}

void TForm3::PrepareMark() {
    Image[0]->prepare();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window sends a spontaneous show: the same sheet, answers kept.
    if (event->spontaneous()) {
        return;
    }
    FormShow();
}

void TForm3::FormShow() {
    an[0]->setFocus(Qt::OtherFocusReason);
    HideMarks();
    Label1->clear();
    Label1->setAccessibleName(QStringLiteral("てんすう"));
    Label5->hide();
    Label2->hide();
    sheet_.Fill(choices_.Level);
    for (int i = 0; i < kRows; ++i) {
        controls::EmptyBox(an[i]);
        an[i]->setAccessibleDescription(QString());
        lbm[i]->setText(QString::number(sheet_.rows()[i].first));
        lbn[i]->setText(QString::number(sheet_.rows()[i].second));
        controls::FitToText(lbm[i]);
        controls::FitToText(lbn[i]);
        // A screen reader names each box by the sum it answers.
        an[i]->setAccessibleName(
            phrases::SheetRowSum(i + 1, sheet_.rows()[i].first, sheet_.rows()[i].second));
    }
    Say(services_.speech, this, {phrases::StartTest(), an[0]->accessibleName()});
}

void TForm3::NameControls() {
    controls::Name({
        {Panel1, "Panel1"},
        {Label1, "Label1"},
        {Label5, "Label5"},
        {Label2, "Label2"},
        {Panel3, "Panel3"},
        {Panel2, "Panel2"},
    });
    for (int i = 0; i < kRows; ++i) {
        const int n = i + 1;
        Image[i]->setObjectName(Numbered("Image", n));
        lbm[i]->setObjectName(Numbered("lbm", n));
        plusSigns[i]->setObjectName(Numbered("plusSign", n));
        lbn[i]->setObjectName(Numbered("lbn", n));
        equalsSigns[i]->setObjectName(Numbered("equalsSign", n));
        an[i]->setObjectName(Numbered("an", n));
    }
}

void TForm3::anKeyPress(int n) {
    an[n]->setFocus(Qt::TabFocusReason);
}

void TForm3::HideMarks() {
    for (PictureControl* mark : Image) {
        mark->hide();
    }
}

void TForm3::Panel3Click() {
    HideMarks();
    std::array<std::string, kRows> answers;
    for (int i = 0; i < kRows; ++i) {
        answers[i] = an[i]->text().toStdString();
    }
    const drill::SheetScore result = sheet_.Score(answers);
    for (int i = 0; i < kRows; ++i) {
        Image[i]->setVisible(result.right[i]);
    }
    Label1->setText(QString::number(result.score));
    // A screen reader hears the score itself, not only what the label is for.
    Label1->setAccessibleName(phrases::Score(result.score));
    controls::FitToText(Label1);
    Label5->show();
    Label2->show();
    // A screen reader tells each row's result when its box is reached, and reads the score now.
    for (int i = 0; i < kRows; ++i) {
        an[i]->setAccessibleDescription(result.right[i] ? QStringLiteral("せいかい")
                                                        : QStringLiteral("まちがい"));
    }
    accessibility::ReadOut(Label1, services_.listening());
    Say(services_.speech, this, {phrases::Score(result.score)});
}

void TForm3::Panel2Click() {
    close();
}
