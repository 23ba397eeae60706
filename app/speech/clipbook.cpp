// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/clipbook.h"

#include "texts/phrases.h"

ClipBook::ClipBook(QByteArrayView index, QByteArrayView samples) : samples_(samples) {
    // Two bytes make a sample, so an odd last byte is not counted.
    const qsizetype sampleCount = samples.size() / 2;
    for (const QByteArray& line : QByteArray::fromRawData(index.data(), index.size()).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips a line without a tab (-1) or with nothing before it (0), and so the empty piece
        // after a final newline.
        if (tab <= 0) {
            continue;
        }
        QList<Segment> segments;
        bool good = true;
        for (const QByteArray& place : line.mid(tab + 1).split(',')) {
            const qsizetype plus = place.indexOf('+');
            bool startRead = false;
            bool lengthRead = false;
            const qsizetype start = place.left(plus).toLongLong(&startRead);
            const qsizetype length = place.mid(plus + 1).toLongLong(&lengthRead);
            // The bound is a subtraction so that a huge start cannot overflow a sum: with 1000
            // samples, 900+100 passes and 901+100 does not. A length of 0 is refused because
            // Collect uses it to mark a pause.
            if (plus < 0 || !startRead || !lengthRead || start < 0 || length <= 0 ||
                start > sampleCount - length) {
                good = false;
                break;
            }
            segments.append({start, length});
        }
        if (good) {
            // A phrase listed twice keeps its last good line.
            segments_.insert(QString::fromUtf8(line.left(tab)), segments);
        }
    }
}

bool ClipBook::Collect(const QString& words, QList<Segment>& out) const {
    const auto found = segments_.constFind(words);
    if (found != segments_.constEnd()) {
        out.append(*found);
        return true;
    }
    // Needing at least two parts ends the recursion for a phrase that does not split.
    const QStringList parts = phrases::Parts(words);
    return parts.size() >= 2 && Collect(parts, out);
}

bool ClipBook::Collect(const QStringList& words, QList<Segment>& out) const {
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0) {
            out.append({0, 0});
        }
        // On failure `out` keeps what was already appended, so callers must discard it.
        if (!Collect(words[i], out)) {
            return false;
        }
    }
    return !words.isEmpty();
}

QByteArray ClipBook::Audio(const QString& words) const {
    return Audio(QStringList{words});
}

QByteArray ClipBook::Audio(const QStringList& words) const {
    QList<Segment> segments;
    if (!Collect(words, segments)) {
        return {};
    }
    QByteArray audio;
    for (const Segment& segment : segments) {
        if (segment.length == 0) {
            // 4000 samples of 2 bytes: a quarter of a second of zeros.
            audio.append(QByteArray(kPauseSamples * 2, '\0'));
        } else {
            // Segments count samples, the view counts bytes: 100+50 copies 100 bytes from byte
            // 200.
            audio.append(samples_.data() + segment.start * 2, segment.length * 2);
        }
    }
    return audio;
}

QList<ClipBook::Segment> ClipBook::Segments(const QStringList& words) const {
    QList<Segment> segments;
    if (!Collect(words, segments)) {
        return {};
    }
    segments.removeIf([](const Segment& segment) { return segment.length == 0; });
    return segments;
}
