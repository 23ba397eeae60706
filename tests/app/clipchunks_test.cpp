// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The voice's samples fetched in chunks (the web page's): which chunks an utterance's segments
// need, that each is asked for once, that the words wait until all of theirs have come and get
// the very samples of the block, and what a bad table or a failed fetch leaves.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/web/clipchunks.h"
#include "speech/clipbook.h"

namespace {

QByteArray Samples(int from, int count) {
    QByteArray bytes;
    for (int v = from; v < from + count; ++v) {
        bytes.append(static_cast<char>(v & 0xff));
        bytes.append(static_cast<char>((v >> 8) & 0xff));
    }
    return bytes;
}

// A block of 10 samples, 0 to 9, in three chunks: [0, 4), [4, 6), [6, 10).
const QByteArray kTable = "0+4\ta.pcm\n4+2\tb.pcm\n6+4\tc.pcm\n";
const QByteArray kBlock = Samples(0, 10);

struct Fetches {
    std::vector<std::pair<int, QString>> asked;
    ClipChunks::Fetcher fetcher() {
        return [this](int chunk, const QString& name) { asked.emplace_back(chunk, name); };
    }
};

QByteArrayView ChunkBytes(int chunk) {
    static const int starts[] = {0, 4, 6, 10};
    return QByteArrayView(kBlock).sliced(starts[chunk] * 2,
                                         (starts[chunk + 1] - starts[chunk]) * 2);
}

using Segments = QList<ClipBook::Segment>;

TEST(ClipChunksTest, AsksForEachChunkTheSegmentsTouchOnce) {
    struct Case {
        const char* what;
        Segments segments;
        std::vector<int> chunks;
    };
    const std::vector<Case> cases = {
        {"inside one chunk", {{1, 2}}, {0}},
        {"ending where a chunk ends", {{0, 4}}, {0}},
        {"starting where a chunk starts", {{4, 1}}, {1}},
        {"across all three", {{3, 4}}, {0, 1, 2}},
        {"two segments, one chunk twice", {{6, 1}, {0, 1}, {8, 2}}, {0, 2}},
    };
    for (const Case& c : cases) {
        Fetches fetches;
        ClipChunks chunks(kTable, fetches.fetcher());
        ASSERT_EQ(chunks.count(), 3);
        EXPECT_FALSE(chunks.Ready(c.segments)) << c.what;
        int arrived = 0;
        chunks.Fetch(c.segments, [&] { ++arrived; });
        chunks.Fetch(c.segments, [&] { ++arrived; });  // while the first is on its way
        std::vector<int> asked;
        for (const auto& [chunk, name] : fetches.asked) {
            asked.push_back(chunk);
            EXPECT_EQ(name, QString(QChar(u'a' + chunk)) + ".pcm") << c.what;
        }
        EXPECT_EQ(asked, c.chunks) << c.what;
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            EXPECT_EQ(arrived, 0) << c.what;
            chunks.Arrived(c.chunks[i], ChunkBytes(c.chunks[i]));
        }
        EXPECT_EQ(arrived, 2) << c.what;
        EXPECT_TRUE(chunks.Ready(c.segments)) << c.what;
    }
}

// What arrived lands in its place: a book over the chunks' block says what one over the whole
// block says; words whose chunks are all there are told so at once, without a fetch.
TEST(ClipChunksTest, ArrivedSamplesAreTheBlocks) {
    Fetches fetches;
    ClipChunks chunks(kTable, fetches.fetcher());
    const QByteArray index = "low\t1+4\nhigh\t7+3\n";
    const ClipBook book(index, chunks.samples());
    const ClipBook whole(index, kBlock);
    const QStringList words{QStringLiteral("high"), QStringLiteral("low")};
    chunks.Fetch(book.Segments(words), [] {});
    ASSERT_EQ(fetches.asked.size(), 3u);
    for (const auto& [chunk, name] : fetches.asked) {
        chunks.Arrived(chunk, ChunkBytes(chunk));
    }
    EXPECT_EQ(book.Audio(words), whole.Audio(words));
    EXPECT_EQ(book.Audio(QStringLiteral("high")), Samples(7, 3));
    bool arrived = false;
    chunks.Fetch(book.Segments({QStringLiteral("low")}), [&] { arrived = true; });
    EXPECT_TRUE(arrived);
    EXPECT_EQ(fetches.asked.size(), 3u);
}

// A chunk that fails, or comes with another length than its own, drops the words that waited for
// it; the next words that need it ask for it again.
TEST(ClipChunksTest, AFailedChunkDropsItsWaitersAndIsAskedAgain) {
    for (const bool garbled : {false, true}) {
        Fetches fetches;
        ClipChunks chunks(kTable, fetches.fetcher());
        int first = 0;
        int other = 0;
        chunks.Fetch({{3, 2}}, [&] { ++first; });  // chunks 0 and 1
        chunks.Fetch({{0, 1}}, [&] { ++other; });  // chunk 0 only
        if (garbled) {
            chunks.Arrived(1, ChunkBytes(2));
        } else {
            chunks.Failed(1);
        }
        chunks.Arrived(0, ChunkBytes(0));
        EXPECT_EQ(first, 0) << garbled;
        EXPECT_EQ(other, 1) << garbled;
        EXPECT_FALSE(chunks.Ready({{3, 2}})) << garbled;
        chunks.Fetch({{4, 2}}, [&] { ++first; });
        ASSERT_EQ(fetches.asked.size(), 3u) << garbled;
        EXPECT_EQ(fetches.asked.back().first, 1) << garbled;
        chunks.Arrived(1, ChunkBytes(1));
        EXPECT_EQ(first, 1) << garbled;
    }
}

// A table that does not cover the block from 0 without gaps has no chunks: nothing is fetched
// and nothing is ever ready.
TEST(ClipChunksTest, ABadTableHasNoChunks) {
    for (const char* table : {"0+4\ta.pcm\n5+2\tb.pcm\n", "1+4\ta.pcm\n", "0+4\n", "0-4\ta.pcm\n",
                              "0+0\ta.pcm\n", ""}) {
        Fetches fetches;
        ClipChunks chunks(QByteArray(table), fetches.fetcher());
        EXPECT_EQ(chunks.count(), 0) << table;
        EXPECT_TRUE(chunks.samples().isEmpty()) << table;
        bool arrived = false;
        chunks.Fetch({{0, 1}}, [&] { arrived = true; });
        EXPECT_FALSE(arrived) << table;
        EXPECT_TRUE(fetches.asked.empty()) << table;
        EXPECT_FALSE(chunks.Ready({{0, 1}})) << table;
    }
    // Segments beyond a good table's block are never ready either.
    Fetches fetches;
    ClipChunks chunks(kTable, fetches.fetcher());
    EXPECT_FALSE(chunks.Ready({{8, 4}}));
}

}  // namespace
