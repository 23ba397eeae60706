// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's voice samples, fetched in chunks, each when an utterance first wants it.
//
// Contract:
//   - ClipChunks reads a chunk table, a line "START+LENGTH<TAB>NAME" (in samples) for each chunk
//     in the order of the block, each starting where the one before ends, from 0. A table that is
//     malformed or leaves a gap has no chunks: every segment then stays unready.
//   - samples() is the whole block, zero until its chunks arrive; it keeps its place in memory
//     for the life of the ClipChunks (a ClipBook keeps a view of it).
//   - Fetch asks `fetch(chunk, name)` for each chunk that the segments touch and that has neither
//     arrived nor been asked for and not yet answered; with every chunk there it calls `arrived` at
//     once. The answer comes later, as Arrived(chunk, bytes) or Failed(chunk).
//   - Arrived(chunk, bytes) puts the chunk in its place and calls, in the order they were given,
//     each `arrived` whose chunks are now all there. Bytes of another length than the chunk's are
//     taken as Failed(chunk).
//   - Failed(chunk) drops every `arrived` that waited for that chunk; a later Fetch asks again.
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

    ClipChunks(QByteArrayView table, Fetcher fetch);

    QByteArrayView samples() const { return block_; }
    int count() const { return static_cast<int>(chunks_.size()); }

    bool Ready(const QList<ClipBook::Segment>& segments) const override;
    void Fetch(const QList<ClipBook::Segment>& segments, std::function<void()> arrived) override;

    void Arrived(int chunk, QByteArrayView bytes);
    void Failed(int chunk);

  private:
    struct Chunk {
        qsizetype start;   // in samples
        qsizetype length;  // in samples
        QString name;
        bool here = false;
        bool asked = false;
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
