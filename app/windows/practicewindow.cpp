// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/practicewindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <string>
#include <utility>

#include "intconv.h"
#include "levels.h"
#include "look/fonts.h"
#include "look/pictures.h"
#include "look/style.h"
#include "look/windowlook.h"
#include "speech/speech.h"
#include "texts/awards.h"
#include "texts/phrases.h"
#include "widgets/accessibility.h"
#include "widgets/controls.h"
#include "widgets/numberpad.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"

TRensyuForm* RensyuForm = nullptr;

namespace {

constexpr int kClientWidth = 781;
constexpr int kClientHeight = 561;
constexpr int kTitleFont = 64;
constexpr int kNumberFont = 35;
constexpr QRect kTitleGeometry{84, 56, 471, 64};

const QString kNoNumber = QStringLiteral("　　");

constexpr int kCountingLefts[TRensyuForm::kPictures - TRensyuForm::kAwards] = {
    32, 80, 128, 176, 224, 304, 352, 400, 448, 496};

// Filling order of the counting slots, as control numbers: middle, left of it, right of it, far
// left, far right.
constexpr int kFirstSlots[5] = {13, 12, 14, 11, 15};
constexpr int kSecondSlots[5] = {18, 17, 19, 16, 20};

QLabel* NumberLabel(QWidget* parent, const QRect& geometry) {
    QLabel* label = controls::Label(parent, kNoNumber, geometry, kNumberFont);
    // The label sits in the middle of its frame; so does the number in it.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// The words of the problem the round now asks, as its answer box is named and the voice says it.
QString ProblemWords(const drill::PracticeRound& round) {
    return round.kind() == drill::PracticeKind::Repeat
               ? phrases::Sum(round.first(), round.second())
               : phrases::Combination(round.first(), round.target());
}

QLineEdit* AnswerBox(QWidget* parent, const QRect& geometry) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(geometry);
    box->setMaxLength(2);
    box->setAlignment(Qt::AlignCenter);
    style::SetFont(box, kNumberFont);
    controls::TypeOnlyPlainKeys(box);
    return box;
}

}  // namespace

TRensyuForm::TRensyuForm(Choices& choices, drill::RandomSource& random, Services services,
                         QWidget* parent)
    : QWidget(parent), choices_(choices), services_(std::move(services)), round_(random) {
    style::SetupFixedWindow(this, QStringLiteral("RensyuForm"), kClientWidth, kClientHeight);

    lbComplate = controls::Label(this, QString(), kTitleGeometry, kTitleFont, style::kBlue);

    for (const drill::RankRow& rank : drill::kRanks) {
        const int award = rank.award;
        const awards::AwardRow& row = awards::OfAward(award);
        auto* picture = new PictureControl(this);
        picture->setGeometry(row.left, 136, 73, 73);
        picture->setPicture([award]() -> const QImage& { return pictures::Award(award); });
        // A screen reader names each award by the animal whose costume the child wears.
        picture->setAccessibleName(QString::fromUtf8(row.animal));
        picture->setAccessibleDescription(QStringLiteral("ごほうび %1").arg(award));
        picture->hide();
        Image[static_cast<std::size_t>(award - 1)] = picture;
    }

    Panel1 = new accessibility::Pane(this);
    Panel1->setGeometry(24, 144, 729, 289);

    Shape1 = new QFrame(Panel1);
    Shape1->setGeometry(200, 24, 57, 33);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    {
        QPalette palette = Shape1->palette();
        palette.setColor(QPalette::Window, style::kWhite);
        palette.setColor(QPalette::WindowText, Qt::black);
        Shape1->setPalette(palette);
    }
    Shape1->setAutoFillBackground(true);

    Label1 = controls::Label(Panel1, QStringLiteral("に、すうじをいれてね。"), {284, 24, 301, 33},
                             32, style::kBlue);
    controls::FitToText(Label1);

    for (int i = kAwards; i < kPictures; ++i) {
        auto* picture = new PictureControl(Panel1);
        picture->setGeometry(kCountingLefts[i - kAwards], 72, 50, 50);
        picture->setPicture(&pictures::Counting);
        picture->setAccessibleName(QStringLiteral("みかん"));
        picture->hide();
        Image[static_cast<std::size_t>(i)] = picture;
    }

    Bevel2 = controls::Bevel(Panel1, {112, 136, 65, 65});
    number1 = NumberLabel(Panel1, {123, 150, 46, 35});
    Label4 = controls::Label(Panel1, QStringLiteral("+"), {263, 150, 18, 35}, kNumberFont);
    Bevel1 = controls::Bevel(Panel1, {392, 136, 65, 65});
    number2 = NumberLabel(Panel1, {403, 150, 46, 35});
    Edit1 = AnswerBox(Panel1, {376, 142, 89, 43});
    Label5 = controls::Label(Panel1, QStringLiteral("="), {527, 150, 18, 35}, kNumberFont);
    // The signs' design boxes are narrower than the Gothics draw them at this size: they widen
    // rather than lose their right ends.
    controls::FitToText(Label4);
    controls::FitToText(Label5);
    Bevel3 = controls::Bevel(Panel1, {616, 136, 65, 65});
    lbkekka = NumberLabel(Panel1, {627, 150, 46, 35});
    ans1 = AnswerBox(Panel1, {608, 142, 89, 43});

    pBsinkou = new QProgressBar(Panel1);
    pBsinkou->setGeometry(96, 232, 521, 25);
    pBsinkou->setRange(0, drill::PracticeRound::kLength);
    pBsinkou->setValue(0);
    pBsinkou->setTextVisible(false);
    pBsinkou->setFocusPolicy(Qt::NoFocus);
    pBsinkou->setAccessibleName(QStringLiteral("すすみぐあい"));

    // Tab order inside the panel: ans1, pBsinkou, Edit1; the panel comes first in the window.
    setTabOrder(ans1, pBsinkou);
    setTabOrder(pBsinkou, Edit1);

    Panel2 = new PanelButton(QStringLiteral("閉じる"), this);
    Panel2->setGeometry(318, 464, 129, 41);

    Timer1 = new QTimer(this);
    Timer1->setInterval(services_.second);

    RepeatArrangement();
    NameControls();
    // Screen readers: the window by what it is for, the empty box that the instruction speaks of.
    setAccessibleName(QStringLiteral("れんしゅう"));
    Panel1->setAccessibleName(QStringLiteral("もんだい"));
    Shape1->setAccessibleName(QStringLiteral("しかく"));

    for (QLineEdit* box : {ans1, Edit1}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &TRensyuForm::ans1Change);
    }
    pad_ = new numberpad::NumberPad(this, choices_.NumberPad, services_.numberPad);
    pad_->OfferIn(ans1);
    pad_->OfferIn(Edit1);
    connect(Timer1, &QTimer::timeout, this, &TRensyuForm::Timer1Timer);
    connect(Panel2, &PanelButton::clicked, this, &TRensyuForm::Panel2Click);
}

void TRensyuForm::OpenRepeatRound(int levelItemIndex) {
    SetTitle(QStringLiteral("　　くりかえし練習"));
    RepeatArrangement();
    choices_.Level = drill::LevelFromItemIndex(levelItemIndex);
    round_.StartRepeat(choices_.Level);
    ShowProblem();
}

void TRensyuForm::OpenCombinationRound(int targetItemIndex) {
    SetTitle(QStringLiteral("くみあわせ基本練習"));
    CombinationArrangement();
    choices_.RensyuIndex = targetItemIndex;
    round_.StartCombination(choices_.RensyuIndex);
    lbkekka->setText(QString::number(round_.target()));
    ShowProblem();
}

void TRensyuForm::PreparePicture(int index) {
    Image[static_cast<std::size_t>(index)]->prepare();
}

void TRensyuForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window sends a spontaneous show: the same round goes on.
    if (event->spontaneous()) {
        return;
    }
    FormShow();
}

void TRensyuForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

bool TRensyuForm::eventFilter(QObject* watched, QEvent* event) {
    HeldKeys* keys = watched == ans1 ? &keysInAns1_ : watched == Edit1 ? &keysInEdit1_ : nullptr;
    if (keys == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            keys->Press(key->key(), key->isAutoRepeat(), key->timestamp());
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (keys->Release(key->key(), key->isAutoRepeat(), key->timestamp())) {
                ans1KeyUp(box);
            }
            break;
        }
        case QEvent::FocusOut:
            keys->Clear();
            break;
        case QEvent::InputMethod:
            // An input method keeps the keys to itself and hands the box finished text, so no key
            // release follows a commit. The text is checked as soon as the box holds it, as a
            // typed answer is at its key's release.
            if (!static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) {
                QMetaObject::invokeMethod(
                    this, [this, box] { CheckAnswer(box); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return false;
}

void TRensyuForm::FormShow() {
    Panel1->show();
    QLineEdit* box = ans1->isHidden() ? Edit1 : ans1;
    box->setFocus(Qt::OtherFocusReason);
    keysInAns1_.Clear();
    keysInEdit1_.Clear();
    ElapsedSeconds = 0;
    for (int i = 0; i < kAwards; ++i) {
        Image[static_cast<std::size_t>(i)]->hide();
    }
    const QString start = round_.kind() == drill::PracticeKind::Repeat
                              ? phrases::StartRepeat()
                              : phrases::StartCombination();
    Say(services_.speech, this, {start, ProblemWords(round_)});
}

void TRensyuForm::FormClose() {
    round_.Reset();
    number1->clear();
    number2->clear();
    // A half-typed answer does not wait for the next round.
    controls::EmptyBox(ans1);
    controls::EmptyBox(Edit1);
    pBsinkou->setValue(0);
    ShowCountingPictures(0, 0);
}

void TRensyuForm::ans1Change() {
    StartClock();
}

void TRensyuForm::ans1KeyUp(QLineEdit* box) {
    CheckAnswer(box);
}

void TRensyuForm::Timer1Timer() {
    ++ElapsedSeconds;
}

void TRensyuForm::Panel2Click() {
    close();
}

void TRensyuForm::CheckAnswer(QLineEdit* box) {
    if (round_.complete()) {
        return;
    }
    const QString text = box->text();
    drill::CheckOutcome outcome;
    try {
        outcome = round_.Check(text.toStdString());
    } catch (const drill::ConvertError&) {
        services_.reportError(this, QStringLiteral("'%1' は整数ではありません.").arg(text));
        return;
    }
    if (outcome == drill::CheckOutcome::Empty || outcome == drill::CheckOutcome::Wrong) {
        return;
    }
    ShowProblem();
    controls::EmptyBox(box);
    pBsinkou->setValue(round_.progress());
    if (outcome == drill::CheckOutcome::Complete) {
        ShowRank();
        lbComplate->show();
        // The rank is read out. Where that moves the focus to it, the focus leaves the box before
        // the panel hides it.
        accessibility::ReadOut(lbComplate, services_.listening());
        Panel1->hide();
        if (const QString rank = awards::PlaceText(drill::RankFor(ElapsedSeconds).place);
            !rank.isEmpty()) {
            Say(services_.speech, this, {rank});
        }
    } else {
        Say(services_.speech, this, {ProblemWords(round_)});
        // The box that keeps the focus asks the new sum now.
        accessibility::AnnounceFocused(box, services_.listening());
    }
}

void TRensyuForm::NameControls() {
    controls::Name({
        {lbComplate, "lbComplate"},
        {Panel1, "Panel1"},
        {Shape1, "Shape1"},
        {Label1, "Label1"},
        {Bevel2, "Bevel2"},
        {number1, "number1"},
        {Label4, "Label4"},
        {Bevel1, "Bevel1"},
        {number2, "number2"},
        {Edit1, "Edit1"},
        {Label5, "Label5"},
        {Bevel3, "Bevel3"},
        {lbkekka, "lbkekka"},
        {ans1, "ans1"},
        {pBsinkou, "pBsinkou"},
        {Panel2, "Panel2"},
        {Timer1, "Timer1"},
    });
    for (int n = 1; n <= kPictures; ++n) {
        Image[static_cast<std::size_t>(n - 1)]->setObjectName(QStringLiteral("Image%1").arg(n));
    }
}

void TRensyuForm::ShowProblem() {
    if (round_.countingPictures()) {
        ShowCountingPictures(round_.first(), round_.second());
    } else {
        ShowCountingPictures(0, 0);
    }
    number1->setText(QString::number(round_.first()));
    // A screen reader names the answer box by the problem it answers.
    if (round_.kind() == drill::PracticeKind::Repeat) {
        number2->setText(QString::number(round_.second()));
        ans1->setAccessibleName(ProblemWords(round_));
    } else {
        Edit1->setAccessibleName(ProblemWords(round_));
    }
}

void TRensyuForm::ShowCountingPictures(int firstCount, int secondCount) {
    for (int slot = 0; slot < 5; ++slot) {
        Image[static_cast<std::size_t>(kFirstSlots[slot] - 1)]->setVisible(slot < firstCount);
        Image[static_cast<std::size_t>(kSecondSlots[slot] - 1)]->setVisible(slot < secondCount);
    }
}

void TRensyuForm::ShowRank() {
    const drill::Rank rank = drill::RankFor(ElapsedSeconds);
    for (int i = 0; i < kAwards; ++i) {
        Image[static_cast<std::size_t>(i)]->setVisible(i < rank.awards);
    }
    if (const QString text = awards::PlaceText(rank.place); !text.isEmpty()) {
        SetTitle(text);
    }
}

void TRensyuForm::SetTitle(const QString& text) {
    lbComplate->setText(text);
    // The title runs from its left edge towards the window's right edge; a text wider than that
    // is set smaller rather than cut off.
    const int room = kClientWidth - kTitleGeometry.left() - 8;
    int pixels = kTitleFont;
    QFont font = style::Font(pixels);
    while (pixels > 24 && QFontMetrics(font).horizontalAdvance(text) > room) {
        font.setPixelSize(--pixels);
    }
    lbComplate->setFont(font);
    lbComplate->setGeometry(kTitleGeometry);
    controls::FitToText(lbComplate);
}

void TRensyuForm::RepeatArrangement() {
    ans1->show();
    Bevel1->show();
    number2->show();
    Edit1->hide();
    lbkekka->hide();
    Bevel3->hide();
}

void TRensyuForm::CombinationArrangement() {
    Edit1->show();
    lbkekka->show();
    Bevel3->show();
    ans1->hide();
    Bevel1->hide();
    number2->hide();
}

void TRensyuForm::StartClock() {
    if (!Timer1->isActive()) {
        Timer1->start();
    }
}
