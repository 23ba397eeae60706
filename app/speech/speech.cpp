// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/speech.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <utility>

Speech::Speech(const ClipBook& clips, OutputFactory makeOutput, std::function<bool()> listening,
               ClipSamples* later)
    : clips_(clips),
      makeOutput_(std::move(makeOutput)),
      listening_(std::move(listening)),
      later_(later) {}

Speech::~Speech() = default;

bool Speech::on() const {
    return chosen_.value_or(!listening_());
}

void Speech::Toggle() {
    chosen_ = !on();
    if (!*chosen_) {
        Hush();
    }
    emit switched(*chosen_);
}

void Speech::Prepare() {
    Output();
}

VoiceOutput& Speech::Output() {
    if (output_ == nullptr) {
        output_ = makeOutput_();
    }
    return *output_;
}

void Speech::Say(const QWidget* from, const QStringList& words) {
    if (from == nullptr || !on()) {
        return;
    }
    const QWidget* window = from->window();
    if (!window->isVisible() || window->isMinimized()) {
        return;
    }
    if (later_ != nullptr) {
        const QList<ClipBook::Segment> segments = clips_.Segments(words);
        if (segments.isEmpty()) {
            return;
        }
        if (!later_->Ready(segments)) {
            Listen(window);
            const quint64 utterance = ++utterance_;
            Output().Stop();
            later_->Fetch(segments, [self = QPointer<Speech>(this), utterance, words] {
                if (self != nullptr) {
                    self->Arrived(utterance, words);
                }
            });
            return;
        }
    }
    const QByteArray audio = clips_.Audio(words);
    if (audio.isEmpty()) {
        return;
    }
    Listen(window);
    ++utterance_;
    Output().Play(audio);
}

void Speech::Arrived(quint64 utterance, const QStringList& words) {
    if (utterance != utterance_ || !on() || speaking_ == nullptr || !speaking_->isVisible() ||
        speaking_->isMinimized()) {
        return;
    }
    Output().Play(clips_.Audio(words));
}

void Speech::Listen(const QWidget* window) {
    if (speaking_ != window) {
        if (speaking_ != nullptr) {
            const_cast<QWidget*>(speaking_.data())->removeEventFilter(this);
        }
        speaking_ = window;
        const_cast<QWidget*>(window)->installEventFilter(this);
    }
}

void Speech::Hush() {
    ++utterance_;
    if (output_ != nullptr) {
        output_->Stop();
    }
}

bool Speech::eventFilter(QObject* watched, QEvent* event) {
    if (watched == speaking_ &&
        (event->type() == QEvent::Hide ||
         (event->type() == QEvent::WindowStateChange && speaking_->isMinimized()))) {
        Hush();
    }
    return QObject::eventFilter(watched, event);
}

void Say(Speech* speech, const QWidget* from, const QStringList& words) {
    if (speech != nullptr) {
        speech->Say(from, words);
    }
}

namespace {

class FocusSpeaker : public QObject {
  public:
    FocusSpeaker(QWidget* box, Speech* speech) : QObject(box), speech_(speech) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (speech_ != nullptr && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                auto* box = static_cast<QWidget*>(watched);
                speech_->Say(box, {box->accessibleName()});
            }
        }
        return false;
    }

  private:
    QPointer<Speech> speech_;
};

}  // namespace

void SayOnFocus(QWidget* box, Speech* speech) {
    if (speech != nullptr) {
        new FocusSpeaker(box, speech);
    }
}
