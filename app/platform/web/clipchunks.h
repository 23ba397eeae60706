// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's voice samples, fetched from the site in chunks, each when an utterance first
// wants it. Plain Qt Core: the desktops' tests build it too.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "speech/clipbook.h"
#include "speech/clipsamples.h"

class ClipChunks : public ClipSamples {
  public:
    using Fetcher = std::function<void(int chunk, const QString& name)>;

    // Reads `table`, a line "START+LENGTH<TAB>NAME" (in samples) for each chunk in the block's
    // order, each starting where the one before ends, from 0. A malformed table or one with a gap
    // has no chunks: every segment then stays unready.
    ClipChunks(QByteArrayView table, Fetcher fetch);

    // The whole block, zero until its chunks arrive; it keeps its place in memory for the life of
    // the ClipChunks, since a ClipBook keeps a view of it.
    QByteArrayView samples() const { return block_; }
    int count() const { return static_cast<int>(chunks_.size()); }

    bool Ready(const QList<ClipBook::Segment>& segments) const override;
    // Asks `fetch(chunk, name)` for each chunk the segments touch that has neither arrived nor an
    // answer still to come; with every chunk there, calls `arrived` at once. The answer comes
    // later as Arrived or Failed.
    void Fetch(const QList<ClipBook::Segment>& segments, std::function<void()> arrived) override;

    // Puts the chunk in its place and calls, in the order they were given, each `arrived` whose
    // chunks are now all there. Bytes of another length than the chunk's count as Failed(chunk).
    void Arrived(int chunk, QByteArrayView bytes);
    // Drops every `arrived` that waited for the chunk; a later Fetch asks for it again.
    void Failed(int chunk);

  private:
    struct Chunk {
        qsizetype start;   // in samples
        qsizetype length;  // in samples
        QString name;
        bool here = false;   // arrived
        bool asked = false;  // fetched, its answer still to come
    };
    struct Waiting {
        std::vector<int> chunks;
        std::function<void()> arrived;
    };
    // The chunks that `segments` touch, each once, in order.
    std::vector<int> Touched(const QList<ClipBook::Segment>& segments) const;
    bool AllHere(const std::vector<int>& chunks) const;

    std::vector<Chunk> chunks_;
    QByteArray block_;
    Fetcher fetch_;
    std::vector<Waiting> waiting_;
};
