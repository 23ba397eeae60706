// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's voice: what the windows say, through the clips (clipbook.h) and an output
// (voiceoutput.h), and its switch for the whole program. Nothing of it is stored. What a window
// says stops when that window hides or is minimised, or the voice is switched off.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "speech/clipbook.h"
#include "speech/clipsamples.h"
#include "speech/voiceoutput.h"

class QWidget;

class Speech : public QObject {
    Q_OBJECT
  public:
    using OutputFactory = std::function<std::unique_ptr<VoiceOutput>()>;
    // Gives the clips, read where they are first wanted; the book it gives must outlive the voice.
    using ClipSource = std::function<const ClipBook&()>;

    // `clips` and `lateSamples` (the web page's, else null) must outlive the voice. `listening`
    // says whether an assistive tool listens.
    Speech(const ClipBook& clips, OutputFactory makeOutput, std::function<bool()> listening,
           ClipSamples* lateSamples = nullptr);
    // The same with the clips asked of `clips` at the first Say or Prepare, not before: reading
    // the desktops' built-in index takes a moment and memory that the start does not need.
    Speech(ClipSource clips, OutputFactory makeOutput, std::function<bool()> listening,
           ClipSamples* lateSamples = nullptr);
    ~Speech() override;

    // The child's choice once made; before it, off while an assistive tool listens (the screen
    // reader speaks already), else on.
    bool on() const;
    // The child's switch: on becomes off and off on, for the rest of the run.
    void Toggle();

    // Says the words' clips one after the other (ClipBook::Audio of the list), stopping whatever
    // still plays; nothing while off, when the window of `from` is hidden or minimised, or when a
    // phrase has no clip. With late samples not all there yet it stops what plays, has them
    // fetched and says the words once they arrive, unless by then another utterance came, the
    // voice was switched off, or the window hid or was minimised; when only the first item's
    // samples are there, it says that item at once and the rest straight after it once they
    // arrive (an exercise's start text, fetched ahead, while its first problem comes).
    void Say(const QWidget* from, const QStringList& words);
    // Has the samples of `phrases` fetched now where they come late, so that what says them soon
    // after need not wait; nothing where every sample is at hand (the clips are not even read).
    void Prefetch(const QStringList& phrases);
    // Reads the clips and makes the output now rather than at the first Say: the output opens
    // the sound device (on Linux it loads the audio module first), which takes a moment.
    void Prepare();

  signals:
    void switched(bool on);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const ClipBook& Clips();
    VoiceOutput& Output();
    void Hush();
    void WatchWindow(const QWidget* window);
    bool StillWanted(quint64 utterance) const;
    void SamplesArrived(quint64 utterance, const QStringList& words, bool after);

    ClipSource clipSource_;
    const ClipBook* clips_ = nullptr;  // once asked of clipSource_
    OutputFactory makeOutput_;
    std::function<bool()> listening_;
    ClipSamples* lateSamples_;
    std::unique_ptr<VoiceOutput> output_;
    std::optional<bool> childChoice_;
    QPointer<const QWidget> speakingWindow_;  // the window whose words play, if any
    quint64 utterance_ = 0;  // counts what was said and hushed: only the newest may still speak
};

// Says `words` for `from` where the program has a voice (speech not null).
void Say(Speech* speech, const QWidget* from, const QStringList& words);

// Makes `box` say its accessible name whenever it takes the focus from the child or the program
// (Tab, Enter, a click), not when its window comes back to the front with the focus in it;
// nothing when speech is null.
void SayOnFocus(QWidget* box, Speech* speech);
