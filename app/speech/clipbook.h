// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The voice's clips: for every phrase of the program (phrases.h) the audio that says it, made of
// one or more segments of one block of samples (16 kHz, mono, signed 16-bit little-endian).
//
// Contract:
//   - A book reads an index of lines "WORDS<TAB>START+LENGTH[,START+LENGTH…]" (in samples) over
//     its block of samples; it keeps views of both, which must outlive it. A line whose segments
//     leave the block, or that is malformed, is left out.
//   - Audio(words) is the phrase's segments one after the other; a phrase not in the index is
//     said part by part (phrases::Parts), each part's audio followed by a short pause; if any
//     part is missing too, the result is empty: nothing rather than half of it.
//   - Audio(list) is each item's audio, a short pause between them; empty if any item is.
//   - Segments(list) is where in the block Audio(list) reads its samples, in the order it reads
//     them (the pauses left out); empty exactly when Audio(list) is. A book whose samples arrive
//     later (the web page's, clipchunks.h) gets those places before it makes the audio.
//   - Embedded() is the book built into the desktop programs at build time (voice/render.py); the
//     web page, which fetches its samples when they are first wanted, has no Embedded().
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ClipBook {
  public:
    // A stretch of the block of samples, in samples.
    struct Segment {
        qsizetype start;
        qsizetype length;
    };

    // Samples of silence between the parts and items of one utterance.
    static constexpr int kPauseSamples = 16000 / 4;

    ClipBook(QByteArrayView index, QByteArrayView samples);

    bool Has(const QString& words) const { return segments_.contains(words); }
    QByteArray Audio(const QString& words) const;
    QByteArray Audio(const QStringList& words) const;
    QList<Segment> Segments(const QStringList& words) const;
    qsizetype size() const { return segments_.size(); }
    // The size of the block of samples, in bytes.
    qsizetype sampleBytes() const { return samples_.size(); }

    static const ClipBook& Embedded();

  private:
    // The segments of one phrase, or of its parts (with a pause before each but the first, marked
    // by a segment of length 0); false if any is missing.
    bool Collect(const QString& words, QList<Segment>& out) const;
    bool Collect(const QStringList& words, QList<Segment>& out) const;

    QByteArrayView samples_;
    QHash<QString, QList<Segment>> segments_;
};
