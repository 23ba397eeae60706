// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clipbook.h"

#include "phrases.h"

// Each index line holds the words, a tab, and comma-separated places written start+length, counted
// in samples of two bytes: "one<tab>0+100,250+50" joins two stretches into 150 samples.
ClipBook::ClipBook(QByteArrayView index, QByteArrayView samples) : samples_(samples) {
    const qsizetype sampleCount = samples.size() / 2;
    for (const QByteArray& line : QByteArray::fromRawData(index.data(), index.size()).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Also skips lines with nothing before the tab and the empty piece after a final newline.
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
            // Subtracting avoids the overflow that start + length could cause. With 100 samples,
            // 90+10 passes and 91+10 fails. One bad place drops the whole line, so no clip is kept
            // in part.
            if (plus < 0 || !startRead || !lengthRead || start < 0 || length <= 0 ||
                start > sampleCount - length) {
                good = false;
                break;
            }
            segments.append({start, length});
        }
        if (good) {
            segments_.insert(QString::fromUtf8(line.left(tab)), segments);
        }
    }
}

QByteArray ClipBook::Whole(const QString& words) const {
    QByteArray audio;
    for (const Segment& segment : segments_.value(words)) {
        audio.append(samples_.data() + segment.start * 2, segment.length * 2);
    }
    return audio;
}

// A clip of the whole phrase wins; otherwise its parts are spoken in turn, each of which may split
// again.
QByteArray ClipBook::Audio(const QString& words) const {
    if (Has(words)) {
        return Whole(words);
    }
    const QStringList parts = phrases::Parts(words);
    if (parts.size() < 2) {
        return {};
    }
    return Audio(parts);
}

QByteArray ClipBook::Audio(const QStringList& words) const {
    QByteArray audio;
    for (const QString& item : words) {
        const QByteArray said = Audio(item);
        // One item without audio silences the whole list rather than leaving a gap in the
        // sentence.
        if (said.isEmpty()) {
            return {};
        }
        // The pause goes only between items, never before the first or after the last.
        if (!audio.isEmpty()) {
            audio.append(QByteArray(kPauseSamples * 2, '\0'));
        }
        audio.append(said);
    }
    return audio;
}
