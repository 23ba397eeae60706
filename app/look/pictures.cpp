// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/pictures.h"

#include <QImageReader>
#include <QString>
#include <array>

#include "texts/awards.h"

namespace pictures {
namespace {

// Read as the PNG it is, not sniffed: a search among all formats would load every image format
// plugin (GIF, ICO, JPEG and their libraries) and keep them mapped for the rest of the run.
const QImage& Load(QImage& cache, const char* name) {
    // The cache itself marks whether the picture is loaded: while it is null, each call tries the
    // read again, and callers get the null image.
    if (cache.isNull()) {
        QImageReader reader(QStringLiteral(":/pictures/") + QLatin1String(name), "png");
        reader.setAutoDetectImageFormat(false);
        reader.read(&cache);
    }
    return cache;
}

}  // namespace

const QImage& StartGlyph() {
    static QImage image;
    return Load(image, "start_glyph.png");
}

const QImage& ProgramIcon() {
    static QImage image;
    return Load(image, "app_icon.png");
}

const QImage& Counting() {
    static QImage image;
    return Load(image, "counting.png");
}

const QImage& Award(int award) {
    static std::array<QImage, drill::kAwardCount> images;
    // Slot and file name are both looked up from the same award number, so each award fills its
    // own cache entry.
    return Load(images[awards::IndexOfAward(award)], awards::OfAward(award).picture);
}

const QImage& CorrectMark() {
    static QImage image;
    return Load(image, "correct_mark.png");
}

const QImage& ProgramIconOfSize(int pixels) {
    static QImage i16, i24, i48;
    switch (pixels) {
        case 16:
            return Load(i16, "app_icon_16.png");
        case 24:
            return Load(i24, "app_icon_24.png");
        case 48:
            return Load(i48, "app_icon_48.png");
        // Covers 32 as well as sizes without a picture of their own.
        default:
            return ProgramIcon();
    }
}

const QImage& CloseGlyph() {
    static QImage image;
    return Load(image, "close_glyph.png");
}

const QImage& CloseGlyphAt2x() {
    static QImage image;
    return Load(image, "close_glyph@2x.png");
}

const QImage& StartGlyphAt2x() {
    static QImage image;
    return Load(image, "start_glyph@2x.png");
}

const QImage& CountingAt2x() {
    static QImage image;
    return Load(image, "counting@2x.png");
}

const QImage& CorrectMarkAt2x() {
    static QImage image;
    return Load(image, "correct_mark@2x.png");
}

// Matches by cache key, not by pixels: a plain copy of a picture shares its key and is found,
// while a scaled or edited copy has a new key and gets the null image. Comparing may load the base
// pictures that come before the match.
const QImage& At2x(const QImage& picture) {
    static const QImage none;
    // A null image has the key 0, and so would a base picture that failed to load; without this
    // check the two would match.
    if (picture.isNull()) {
        return none;
    }
    const qint64 key = picture.cacheKey();
    if (key == Counting().cacheKey()) {
        return CountingAt2x();
    }
    if (key == CorrectMark().cacheKey()) {
        return CorrectMarkAt2x();
    }
    if (key == StartGlyph().cacheKey()) {
        return StartGlyphAt2x();
    }
    return none;
}

}  // namespace pictures
