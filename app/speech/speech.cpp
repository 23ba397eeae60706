// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/speech.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <utility>

// The lambda captures the book by reference, so no copy is made.
Speech::Speech(const ClipBook& clips, OutputFactory makeOutput, std::function<bool()> listening,
               ClipSamples* lateSamples)
    : Speech([&clips]() -> const ClipBook& { return clips; }, std::move(makeOutput),
             std::move(listening), lateSamples) {}

Speech::Speech(ClipSource clips, OutputFactory makeOutput, std::function<bool()> listening,
               ClipSamples* lateSamples)
    : clipSource_(std::move(clips)),
      makeOutput_(std::move(makeOutput)),
      listening_(std::move(listening)),
      lateSamples_(lateSamples) {}

Speech::~Speech() = default;

// Until the child chooses, `listening_` is asked again at each call, so the answer can change
// during the run.
bool Speech::on() const {
    return childChoice_.value_or(!listening_());
}

void Speech::Toggle() {
    // Reverses what is in force now, so the first toggle also turns round the automatic answer.
    // From then on `listening_` no longer counts.
    childChoice_ = !on();
    if (!*childChoice_) {
        Hush();
    }
    emit switched(*childChoice_);
}

void Speech::Prepare() {
    Clips();
    Output();
}

const ClipBook& Speech::Clips() {
    if (clips_ == nullptr) {
        clips_ = &clipSource_();
    }
    return *clips_;
}

VoiceOutput& Speech::Output() {
    if (output_ == nullptr) {
        output_ = makeOutput_();
    }
    return *output_;
}

// Three ways through: everything at hand plays at once; with late samples missing, either the
// first item plays while the rest is fetched, or the whole waits. SamplesArrived finishes the last
// two.
void Speech::Say(const QWidget* from, const QStringList& words) {
    if (from == nullptr || !on()) {
        return;
    }
    const QWidget* window = from->window();
    if (!window->isVisible() || window->isMinimized()) {
        return;
    }
    if (lateSamples_ != nullptr) {
        const QList<ClipBook::Segment> segments = Clips().Segments(words);
        if (segments.isEmpty()) {
            return;
        }
        if (!lateSamples_->Ready(segments)) {
            WatchWindow(window);
            // The callback carries this number; any later utterance or Hush moves the counter on,
            // and the late words are then dropped.
            const quint64 utterance = ++utterance_;
            const QStringList rest = words.mid(1);
            const QList<ClipBook::Segment> rests = Clips().Segments(rest);
            // For three items of which only the first is ready, that one plays now and the other
            // two are fetched. A single item has no rest, so it waits as a whole.
            const bool firstHere = !rest.isEmpty() && !rests.isEmpty() &&
                                   lateSamples_->Ready(Clips().Segments(words.mid(0, 1)));
            if (firstHere) {
                QByteArray first = Clips().Audio(words.front());
                // The rest's audio starts directly with its own first item, so the pause that
                // Audio would have put between the two is added here.
                first.append(QByteArray(2 * ClipBook::kPauseSamples, '\0'));
                Output().Play(first);
            } else {
                Output().Stop();
            }
            // Comes after Play or Stop, so that the words still follow in order should the samples
            // arrive during this very call. The QPointer covers a voice destroyed before they do.
            lateSamples_->Fetch(firstHere ? rests : segments,
                                [self = QPointer<Speech>(this), utterance,
                                 said = firstHere ? rest : words, firstHere] {
                                    if (self != nullptr) {
                                        self->SamplesArrived(utterance, said, firstHere);
                                    }
                                });
            return;
        }
    }
    const QByteArray audio = Clips().Audio(words);
    // Returns before anything is changed: words without a clip leave the utterance now playing,
    // and its watched window, as they were.
    if (audio.isEmpty()) {
        return;
    }
    WatchWindow(window);
    // Voids an earlier utterance still waiting for its samples.
    ++utterance_;
    Output().Play(audio);
}

void Speech::Prefetch(const QStringList& phrases) {
    if (lateSamples_ == nullptr) {
        return;
    }
    for (const QString& phrase : phrases) {
        // Asked phrase by phrase, since Segments of a whole list is empty as soon as one phrase
        // has no clip.
        const QList<ClipBook::Segment> segments = Clips().Segments({phrase});
        if (!segments.isEmpty() && !lateSamples_->Ready(segments)) {
            lateSamples_->Fetch(segments, [] {});
        }
    }
}

bool Speech::StillWanted(quint64 utterance) const {
    // The state is checked afresh because the voice or the window may have changed during the
    // fetch; the pointer is null if the window was destroyed.
    return utterance == utterance_ && on() && speakingWindow_ != nullptr &&
           speakingWindow_->isVisible() && !speakingWindow_->isMinimized();
}

// `after`: the words follow the utterance's first item, which already plays.
void Speech::SamplesArrived(quint64 utterance, const QStringList& words, bool after) {
    if (!StillWanted(utterance)) {
        return;
    }
    if (after) {
        Output().Append(Clips().Audio(words));
    } else {
        Output().Play(Clips().Audio(words));
    }
}

// The window whose words play is watched, so that they stop when it hides or is minimised.
void Speech::WatchWindow(const QWidget* window) {
    // Keeps the filter on one window at a time, moving it when another speaks. The casts are
    // needed because installing and removing a filter are not const.
    if (speakingWindow_ != window) {
        if (speakingWindow_ != nullptr) {
            const_cast<QWidget*>(speakingWindow_.data())->removeEventFilter(this);
        }
        speakingWindow_ = window;
        const_cast<QWidget*>(window)->installEventFilter(this);
    }
}

void Speech::Hush() {
    // Counted even when no output exists yet, so a pending fetch is voided too. Using `output_`
    // directly avoids making the output just to stop it.
    ++utterance_;
    if (output_ != nullptr) {
        output_->Stop();
    }
}

bool Speech::eventFilter(QObject* watched, QEvent* event) {
    if (watched == speakingWindow_ &&
        (event->type() == QEvent::Hide ||
         (event->type() == QEvent::WindowStateChange && speakingWindow_->isMinimized()))) {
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

// An event filter owned by its box as a QObject child, so it needs no other owner and goes when
// the box does.
class FocusSpeaker : public QObject {
  public:
    FocusSpeaker(QWidget* box, Speech* speech) : QObject(box), speech_(speech) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Not when the window comes back to the front, nor when a menu over the box closes.
            if (speech_ != nullptr && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                auto* box = static_cast<QWidget*>(watched);
                // The name is read at each focus, so a name changed later is the one spoken.
                speech_->Say(box, {box->accessibleName()});
            }
        }
        // Lets the box handle its focus event as usual.
        return false;
    }

  private:
    // Becomes null if the voice is destroyed before the box.
    QPointer<Speech> speech_;
};

}  // namespace

void SayOnFocus(QWidget* box, Speech* speech) {
    if (speech != nullptr) {
        // Each call adds another speaker, so call this once for a box.
        new FocusSpeaker(box, speech);
    }
}
