// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The voice's clips: for every phrase of the program (texts/phrases.h) the audio that says it,
// one or more segments of one block of samples (16 kHz, mono, signed 16-bit little-endian).
// Embedded() is the desktops' book, built in (voice/render.py); the web page makes its own over
// samples fetched as they are first wanted (platform/web/clipchunks.h).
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

    // Reads `index`, lines "WORDS<TAB>START+LENGTH[,START+LENGTH…]" (in samples), leaving out a
    // malformed line or one whose segments leave `samples`. Keeps views of both, which must
    // outlive the book.
    ClipBook(QByteArrayView index, QByteArrayView samples);

    bool Has(const QString& words) const { return segments_.contains(words); }
    // The phrase's segments one after the other; a phrase not in the index is said part by part
    // (phrases::Parts) with a pause between; empty if a part is missing too: nothing rather than
    // half of it.
    QByteArray Audio(const QString& words) const;
    // Each item's audio, a pause between them; empty if any item's is.
    QByteArray Audio(const QStringList& words) const;
    // Where in the block Audio(words) reads its samples, in its order, the pauses left out; empty
    // exactly when Audio(words) is. A book whose samples come later fetches these first.
    QList<Segment> Segments(const QStringList& words) const;
    qsizetype size() const { return segments_.size(); }  // phrases
    qsizetype sampleBytes() const { return samples_.size(); }

    // Only in the desktops' build (platform/desktop/clipbook_embedded.cpp).
    static const ClipBook& Embedded();

  private:
    // Appends the segments of a phrase or of its parts, a segment of length 0 marking each pause;
    // false if any is missing.
    bool Collect(const QString& words, QList<Segment>& out) const;
    bool Collect(const QStringList& words, QList<Segment>& out) const;

    QByteArrayView samples_;
    QHash<QString, QList<Segment>> segments_;
};
