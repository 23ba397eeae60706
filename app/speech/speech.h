// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's voice: what the windows say, through the clips (clipbook.h) and an output
// (voiceoutput.h), and the switch that turns it on and off for the whole program.
//
// Contract:
//   - The voice is on until the child switches it (Toggle), and then as the child left it for the
//     rest of the run; before any switching it is off while an assistive tool listens (the
//     screen reader already speaks). Nothing of this is stored.
//   - Say(from, words) says the words' clips one after the other (ClipBook::Audio of the list),
//     stopping whatever the voice still said. It says nothing while the voice is off, when the
//     window of `from` is hidden or minimised, or when a phrase has no clip.
//   - Given samples that arrive later (clipsamples.h, the web page), Say first asks them for the
//     words' segments; where they are not all there yet it stops what the voice said, has them
//     fetched, and says the words once they have arrived, unless by then another utterance has
//     come, the voice has been switched off, or the window has hidden or been minimised.
//   - What a window says stops when that window hides or is minimised, and when the voice is
//     switched off.
//   - The output is made by the factory given, at Prepare() or at the first Say, whichever comes
//     first (making it opens the sound device, which takes a moment).
//   - SayOnFocus(box, speech) says the box's accessible name whenever the box takes the focus from
//     the child or the program (Tab, Enter, a click), not when its window comes back to the
//     front with the focus in it.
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

    Speech(const ClipBook& clips, OutputFactory makeOutput, std::function<bool()> listening,
           ClipSamples* later = nullptr);
    ~Speech() override;

    bool on() const;
    // The child's switch: on becomes off and off on, for the rest of the run.
    void Toggle();

    void Say(const QWidget* from, const QStringList& words);
    void Prepare();

  signals:
    void switched(bool on);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    VoiceOutput& Output();
    void Hush();
    void Listen(const QWidget* window);
    void Arrived(quint64 utterance, const QStringList& words);

    const ClipBook& clips_;
    OutputFactory makeOutput_;
    std::function<bool()> listening_;
    ClipSamples* later_;
    std::unique_ptr<VoiceOutput> output_;
    std::optional<bool> chosen_;
    QPointer<const QWidget> speaking_;  // the window whose words play, if any
    quint64 utterance_ = 0;             // counts what was said and hushed: the newest speaks
};

// Says `words` for `from` where the program has a voice (speech not null).
void Say(Speech* speech, const QWidget* from, const QStringList& words);

// Makes `box` say its accessible name on taking the focus, as described above; nothing when
// speech is null.
void SayOnFocus(QWidget* box, Speech* speech);
