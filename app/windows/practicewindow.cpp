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
#include "windows/controltable.h"

namespace {

using style::kBlue;

constexpr int kClientWidth = 781;
constexpr int kClientHeight = 561;
constexpr int kTitleFont = 64;
constexpr QRect kTitlePlace{84, 56, 471, 64};

constexpr const char* kNoNumber = "　　";
constexpr const char* kInstruction = "に、すうじをいれてね。";

// Filling order of the counting slots, as control numbers: middle, left of it, right of it, far
// left, far right.
constexpr int kFirstSlots[5] = {13, 12, 14, 11, 15};
constexpr int kSecondSlots[5] = {18, 17, 19, 16, 20};

// The words of the problem the round now asks, as its answer box is named and the voice says it.
QString ProblemWords(const drill::PracticeRound& round) {
    return round.kind() == drill::PracticeKind::Repeat
               ? phrases::Sum(round.first(), round.second())
               : phrases::Combination(round.first(), round.target());
}

enum class Kind {
    Title,     // its text and size change with SetTitle()
    Label,     // controls::Label
    Awards,    // the ten award pictures, placed by the awards table (awards.h); kept by the window
    Panel,     // accessibility::Pane, the problem panel
    Square,    // a white box with a black line
    Counting,  // a counting picture
    Frame,     // controls::Bevel
    Number,    // a label centred in its frame
    Answer,    // an answer box of two digits
    Progress,  // the round's right answers
    Close,     // PanelButton
};

using Row = ControlRow<Kind>;

// The title, the award pictures, the problem panel and the close button lie on the window; the
// rest inside the problem panel.
bool OnTheWindow(Kind kind) {
    return kind == Kind::Title || kind == Kind::Awards || kind == Kind::Panel ||
           kind == Kind::Close;
}

QWidget* Make(QWidget* parent, const Row& row) {
    const QString text = row.Text();
    QWidget* made = nullptr;
    switch (row.kind) {
        case Kind::Title:
            return controls::Label(parent, QString(), row.place, kTitleFont, kBlue);
        case Kind::Label:
            return controls::Label(parent, text, row.place, row.font, row.colour);
        case Kind::Number: {
            QLabel* label = controls::Label(parent, text, row.place, row.font);
            // The label sits in the middle of its frame; so does the number in it.
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            return label;
        }
        case Kind::Frame:
            return controls::Bevel(parent, row.place);
        case Kind::Awards:
            return nullptr;
        case Kind::Panel:
            made = new accessibility::Pane(parent);
            break;
        case Kind::Square: {
            auto* square = new QFrame(parent);
            square->setGeometry(row.place);
            square->setFrameStyle(QFrame::Box | QFrame::Plain);
            square->setLineWidth(1);
            QPalette palette = square->palette();
            palette.setColor(QPalette::Window, style::kWhite);
            palette.setColor(QPalette::WindowText, Qt::black);
            square->setPalette(palette);
            square->setAutoFillBackground(true);
            return square;
        }
        case Kind::Counting: {
            auto* picture = new PictureControl(parent);
            picture->setGeometry(row.place);
            picture->setPicture(&pictures::Counting);
            picture->setAccessibleName(QStringLiteral("みかん"));
            picture->hide();
            return picture;
        }
        case Kind::Answer: {
            auto* box = new QLineEdit(parent);
            box->setGeometry(row.place);
            box->setMaxLength(2);
            box->setAlignment(Qt::AlignCenter);
            style::SetFont(box, row.font);
            controls::TypeOnlyPlainKeys(box);
            return box;
        }
        case Kind::Progress: {
            auto* bar = new QProgressBar(parent);
            bar->setGeometry(row.place);
            bar->setRange(0, drill::PracticeRound::kLength);
            bar->setValue(0);
            bar->setTextVisible(false);
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setAccessibleName(QStringLiteral("すすみぐあい"));
            return bar;
        }
        case Kind::Close:
            made = new PanelButton(text, parent);
            break;
    }
    made->setGeometry(row.place);
    return made;
}

}  // namespace

PracticeWindow::PracticeWindow(Choices& choices, drill::RandomSource& random, Services services,
                               QWidget* parent)
    : QWidget(parent), choices_(choices), services_(std::move(services)), round_(random) {
    style::SetupFixedWindow(this, QStringLiteral("RensyuForm"), kClientWidth, kClientHeight);
    MakeControls();
    // These places are narrower than the Gothics draw their texts: they widen rather than lose
    // their right ends.
    for (QLabel* label : {instruction_, plus_, equals_}) {
        controls::FitToText(label);
    }
    // Inside the panel: the repeat answer, the progress bar, the combination answer.
    setTabOrder(repeatAnswer_, progress_);
    setTabOrder(progress_, combinationAnswer_);

    clock_ = new QTimer(this);
    clock_->setInterval(services_.second);
    connect(clock_, &QTimer::timeout, this, &PracticeWindow::ClockTicked);

    RepeatArrangement();
    NameControls();
    setAccessibleName(QStringLiteral("れんしゅう"));
    problem_->setAccessibleName(QStringLiteral("もんだい"));
    square_->setAccessibleName(QStringLiteral("しかく"));

    for (QLineEdit* box : {repeatAnswer_, combinationAnswer_}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &PracticeWindow::AnswerChanged);
    }
    pad_ = new numberpad::NumberPad(this, choices_.numberPad, services_.numberPad,
                                    services_.padKeySide, services_.pixelsPerInch);
    pad_->OfferIn(repeatAnswer_);
    pad_->OfferIn(combinationAnswer_);
    connect(closeButton_, &PanelButton::clicked, this, &PracticeWindow::CloseClicked);
}

void PracticeWindow::MakeControls() {
    using enum Kind;
    // In the order of creation, which is the stacking order (the award pictures lie beneath the
    // problem panel) and the tab order but for the constructor's changes.
    // clang-format off
    const Row rows[] = {
        // member             kind      place                text          font colour
        {&title_,             Title,    kTitlePlace},
        {{},                  Awards,   {}},
        {&problem_,           Panel,    {24, 144, 729, 289}},
        {&square_,            Square,   {200, 24, 57, 33}},
        {&instruction_,       Label,    {284, 24, 301, 33},  kInstruction, 32, kBlue},
        {&pictures_[10],      Counting, {32, 72, 50, 50}},
        {&pictures_[11],      Counting, {80, 72, 50, 50}},
        {&pictures_[12],      Counting, {128, 72, 50, 50}},
        {&pictures_[13],      Counting, {176, 72, 50, 50}},
        {&pictures_[14],      Counting, {224, 72, 50, 50}},
        {&pictures_[15],      Counting, {304, 72, 50, 50}},
        {&pictures_[16],      Counting, {352, 72, 50, 50}},
        {&pictures_[17],      Counting, {400, 72, 50, 50}},
        {&pictures_[18],      Counting, {448, 72, 50, 50}},
        {&pictures_[19],      Counting, {496, 72, 50, 50}},
        {&firstFrame_,        Frame,    {112, 136, 65, 65}},
        {&first_,             Number,   {123, 150, 46, 35},  kNoNumber,    35},
        {&plus_,              Label,    {263, 150, 18, 35},  "+",          35},
        {&secondFrame_,       Frame,    {392, 136, 65, 65}},
        {&second_,            Number,   {403, 150, 46, 35},  kNoNumber,    35},
        {&combinationAnswer_, Answer,   {376, 142, 89, 43},  nullptr,      35},
        {&equals_,            Label,    {527, 150, 18, 35},  "=",          35},
        {&targetFrame_,       Frame,    {616, 136, 65, 65}},
        {&target_,            Number,   {627, 150, 46, 35},  kNoNumber,    35},
        {&repeatAnswer_,      Answer,   {608, 142, 89, 43},  nullptr,      35},
        {&progress_,          Progress, {96, 232, 521, 25}},
        {&closeButton_,       Close,    {318, 464, 129, 41}, "閉じる"},
    };
    // clang-format on
    for (const Row& row : rows) {
        if (row.kind == Awards) {
            MakeAwardPictures();
        } else {
            QWidget* parent = OnTheWindow(row.kind) ? static_cast<QWidget*>(this) : problem_;
            row.member.Keep(Make(parent, row));
        }
    }
}

void PracticeWindow::MakeAwardPictures() {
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
        pictures_[static_cast<std::size_t>(award - 1)] = picture;
    }
}

void PracticeWindow::OpenRepeatRound(int levelItemIndex) {
    SetTitle(QStringLiteral("　　くりかえし練習"));
    RepeatArrangement();
    choices_.level = drill::LevelFromItemIndex(levelItemIndex);
    round_.StartRepeat(choices_.level);
    ShowProblem();
}

void PracticeWindow::OpenCombinationRound(int targetItemIndex) {
    SetTitle(QStringLiteral("くみあわせ基本練習"));
    CombinationArrangement();
    choices_.combinationIndex = targetItemIndex;
    round_.StartCombination(choices_.combinationIndex);
    target_->setText(QString::number(round_.target()));
    ShowProblem();
}

void PracticeWindow::PreparePicture(int index) {
    pictures_[static_cast<std::size_t>(index)]->prepare();
}

void PracticeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window sends a spontaneous show: the same round goes on.
    if (event->spontaneous()) {
        return;
    }
    ShowRound();
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
    ClearRound();
    QWidget::closeEvent(event);
}

bool PracticeWindow::eventFilter(QObject* watched, QEvent* event) {
    HeldKeys* keys = watched == repeatAnswer_        ? &repeatKeys_
                     : watched == combinationAnswer_ ? &combinationKeys_
                                                     : nullptr;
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
                AnswerKeyReleased(box);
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

void PracticeWindow::ShowRound() {
    problem_->show();
    QLineEdit* box = repeatAnswer_->isHidden() ? combinationAnswer_ : repeatAnswer_;
    box->setFocus(Qt::OtherFocusReason);
    repeatKeys_.Clear();
    combinationKeys_.Clear();
    elapsedSeconds_ = 0;
    for (int i = 0; i < kAwards; ++i) {
        pictures_[static_cast<std::size_t>(i)]->hide();
    }
    const QString start = round_.kind() == drill::PracticeKind::Repeat
                              ? phrases::StartRepeat()
                              : phrases::StartCombination();
    Say(services_.speech, this, {start, ProblemWords(round_)});
}

void PracticeWindow::ClearRound() {
    round_.Reset();
    first_->clear();
    second_->clear();
    // A half-typed answer does not wait for the next round.
    controls::EmptyBox(repeatAnswer_);
    controls::EmptyBox(combinationAnswer_);
    progress_->setValue(0);
    ShowCountingPictures(0, 0);
}

void PracticeWindow::AnswerChanged() {
    StartClock();
}

void PracticeWindow::AnswerKeyReleased(QLineEdit* box) {
    CheckAnswer(box);
}

void PracticeWindow::ClockTicked() {
    ++elapsedSeconds_;
}

void PracticeWindow::CloseClicked() {
    close();
}

void PracticeWindow::CheckAnswer(QLineEdit* box) {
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
    progress_->setValue(round_.progress());
    if (outcome == drill::CheckOutcome::Complete) {
        ShowRank();
        title_->show();
        // The rank is read out. Where that moves the focus to it, the focus leaves the box before
        // the panel hides it.
        accessibility::ReadOut(title_, services_.listening());
        problem_->hide();
        if (const QString rank = awards::PlaceText(drill::RankFor(elapsedSeconds_).place);
            !rank.isEmpty()) {
            Say(services_.speech, this, {rank});
        }
    } else {
        Say(services_.speech, this, {ProblemWords(round_)});
        // The box that keeps the focus asks the new sum now.
        accessibility::AnnounceFocused(box, services_.listening());
    }
}

void PracticeWindow::NameControls() {
    controls::Name({
        {title_, "lbComplate"},
        {problem_, "Panel1"},
        {square_, "Shape1"},
        {instruction_, "Label1"},
        {firstFrame_, "Bevel2"},
        {first_, "number1"},
        {plus_, "Label4"},
        {secondFrame_, "Bevel1"},
        {second_, "number2"},
        {combinationAnswer_, "Edit1"},
        {equals_, "Label5"},
        {targetFrame_, "Bevel3"},
        {target_, "lbkekka"},
        {repeatAnswer_, "ans1"},
        {progress_, "pBsinkou"},
        {closeButton_, "Panel2"},
        {clock_, "Timer1"},
    });
    for (int n = 1; n <= kPictures; ++n) {
        pictures_[static_cast<std::size_t>(n - 1)]->setObjectName(QStringLiteral("Image%1").arg(n));
    }
}

void PracticeWindow::ShowProblem() {
    if (round_.countingPictures()) {
        ShowCountingPictures(round_.first(), round_.second());
    } else {
        ShowCountingPictures(0, 0);
    }
    first_->setText(QString::number(round_.first()));
    // A screen reader names the answer box by the problem it answers.
    if (round_.kind() == drill::PracticeKind::Repeat) {
        second_->setText(QString::number(round_.second()));
        repeatAnswer_->setAccessibleName(ProblemWords(round_));
    } else {
        combinationAnswer_->setAccessibleName(ProblemWords(round_));
    }
}

void PracticeWindow::ShowCountingPictures(int firstCount, int secondCount) {
    for (int slot = 0; slot < 5; ++slot) {
        pictures_[static_cast<std::size_t>(kFirstSlots[slot] - 1)]->setVisible(slot < firstCount);
        pictures_[static_cast<std::size_t>(kSecondSlots[slot] - 1)]->setVisible(slot < secondCount);
    }
}

void PracticeWindow::ShowRank() {
    const drill::Rank rank = drill::RankFor(elapsedSeconds_);
    for (int i = 0; i < kAwards; ++i) {
        pictures_[static_cast<std::size_t>(i)]->setVisible(i < rank.awards);
    }
    if (const QString text = awards::PlaceText(rank.place); !text.isEmpty()) {
        SetTitle(text);
    }
}

void PracticeWindow::SetTitle(const QString& text) {
    title_->setText(text);
    // The title runs from its left edge towards the window's right edge; a text wider than that
    // is set smaller rather than cut off.
    const int room = kClientWidth - kTitlePlace.left() - 8;
    int pixels = kTitleFont;
    QFont font = style::Font(pixels);
    while (pixels > 24 && QFontMetrics(font).horizontalAdvance(text) > room) {
        font.setPixelSize(--pixels);
    }
    title_->setFont(font);
    title_->setGeometry(kTitlePlace);
    controls::FitToText(title_);
}

void PracticeWindow::RepeatArrangement() {
    repeatAnswer_->show();
    secondFrame_->show();
    second_->show();
    combinationAnswer_->hide();
    target_->hide();
    targetFrame_->hide();
}

void PracticeWindow::CombinationArrangement() {
    combinationAnswer_->show();
    target_->show();
    targetFrame_->show();
    repeatAnswer_->hide();
    secondFrame_->hide();
    second_->hide();
}

void PracticeWindow::StartClock() {
    if (!clock_->isActive()) {
        clock_->start();
    }
}
