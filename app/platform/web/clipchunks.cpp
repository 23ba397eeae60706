// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/web/clipchunks.h"

#include <algorithm>
#include <cstring>
#include <utility>

ClipChunks::ClipChunks(QByteArrayView table, Fetcher fetch) : fetch_(std::move(fetch)) {
    qsizetype end = 0;
    for (const QByteArray& line : QByteArray::fromRawData(table.data(), table.size()).split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const qsizetype tab = line.indexOf('\t');
        const qsizetype plus = line.indexOf('+');
        bool startRead = false;
        bool lengthRead = false;
        const qsizetype start = line.left(plus).toLongLong(&startRead);
        const qsizetype length = line.mid(plus + 1, tab - plus - 1).toLongLong(&lengthRead);
        if (plus < 0 || tab < plus || !startRead || !lengthRead || start != end || length <= 0 ||
            tab + 1 >= line.size()) {
            chunks_.clear();
            end = 0;
            break;
        }
        chunks_.push_back({start, length, QString::fromUtf8(line.mid(tab + 1))});
        end = start + length;
    }
    // A sample takes two bytes, so 150 samples make a block of 300 bytes; a rejected table leaves
    // it empty.
    block_ = QByteArray(end * 2, '\0');
}

std::vector<int> ClipChunks::Touched(const QList<ClipBook::Segment>& segments) const {
    std::vector<int> touched;
    // With chunks starting at 0, 100 and 200, a segment at 150 of length 60 finds 200, steps back
    // to 100, and takes both, since 200 is below 210.
    for (const ClipBook::Segment& segment : segments) {
        // The last chunk that starts at or before the segment, and those after it up to its end.
        auto chunk =
            std::upper_bound(chunks_.begin(), chunks_.end(), segment.start,
                             [](qsizetype start, const Chunk& c) { return start < c.start; });
        // No chunk starts at or before the segment, so stepping back would leave the vector.
        if (chunk == chunks_.begin()) {
            continue;
        }
        for (--chunk; chunk != chunks_.end() && chunk->start < segment.start + segment.length;
             ++chunk) {
            touched.push_back(static_cast<int>(chunk - chunks_.begin()));
        }
    }
    // Segments may share chunks or come in any order, and unique removes only neighbouring
    // duplicates.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return touched;
}

bool ClipChunks::AllHere(const std::vector<int>& chunks) const {
    return std::all_of(chunks.begin(), chunks.end(), [this](int c) { return chunks_[c].here; });
}

bool ClipChunks::Ready(const QList<ClipBook::Segment>& segments) const {
    const qsizetype end = block_.size() / 2;
    for (const ClipBook::Segment& segment : segments) {
        // Touched still gives the last chunk for a segment past the end, so the range is checked
        // here. Subtracting the length from end avoids an overflow in start + length.
        if (segment.start < 0 || segment.length <= 0 || segment.start > end - segment.length) {
            return false;
        }
    }
    return AllHere(Touched(segments));
}

void ClipChunks::Fetch(const QList<ClipBook::Segment>& segments, std::function<void()> arrived) {
    std::vector<int> touched = Touched(segments);
    if (touched.empty()) {
        return;
    }
    if (AllHere(touched)) {
        arrived();
        return;
    }
    // Queued before any request goes out, so that an answer given from inside fetch_ finds its
    // waiter; asked is set before the call for the same reason.
    waiting_.push_back({touched, std::move(arrived)});
    for (int chunk : touched) {
        Chunk& c = chunks_[chunk];
        if (!c.here && !c.asked) {
            c.asked = true;
            fetch_(chunk, c.name);
        }
    }
}

void ClipChunks::Arrived(int chunk, QByteArrayView bytes) {
    if (chunk < 0 || chunk >= count()) {
        return;
    }
    Chunk& c = chunks_[chunk];
    // This check also keeps the copy below inside the chunk's own part of the block.
    if (bytes.size() != c.length * 2) {
        Failed(chunk);
        return;
    }
    std::memcpy(block_.data() + c.start * 2, bytes.data(), bytes.size());
    c.here = true;
    c.asked = false;
    // The callbacks are moved out and their entries erased before any runs, because a callback may
    // call Fetch and so change waiting_.
    std::vector<std::function<void()>> ready;
    std::erase_if(waiting_, [&](Waiting& waiting) {
        if (!AllHere(waiting.chunks)) {
            return false;
        }
        ready.push_back(std::move(waiting.arrived));
        return true;
    });
    for (const std::function<void()>& arrived : ready) {
        arrived();
    }
}

void ClipChunks::Failed(int chunk) {
    if (chunk < 0 || chunk >= count() || chunks_[chunk].here) {
        return;
    }
    chunks_[chunk].asked = false;
    // Other chunks that a dropped waiter asked for stay asked, and still fill the block when they
    // arrive.
    std::erase_if(waiting_, [chunk](const Waiting& waiting) {
        return std::find(waiting.chunks.begin(), waiting.chunks.end(), chunk) !=
               waiting.chunks.end();
    });
}
