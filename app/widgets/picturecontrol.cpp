// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/picturecontrol.h"

#include <QHash>
#include <QPainter>
#include <map>
#include <tuple>

#include "look/pictures.h"

// Shows a picture scaled to the widget with its background colour made transparent. picture()
// fetches and keys the source image on first need, ScaledPixmap turns it into a pixmap for the
// current size and screen scale, and paintEvent draws that. Keyed images and pixmaps sit in caches
// shared by all controls, so a repeated request finds the work done.
QImage KeyOutBottomLeft(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    // The alpha bits are masked off here and in the loop, so pixels match by colour alone.
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & 0x00FFFFFFu;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == key) {
                line[x] = 0;
            }
        }
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// Keyed pictures and their scaled pixmaps, by the source picture's cache key; never emptied, as the
// program shows a handful of pictures at a handful of sizes.
QHash<qint64, QImage>& KeyedCache() {
    static QHash<qint64, QImage> cache;
    return cache;
}

// The picture's cache key, the width and height in device pixels, the device pixel ratio x 100.
using ScaledKey = std::tuple<qint64, int, int, int>;

std::map<ScaledKey, QPixmap>& ScaledCache() {
    static std::map<ScaledKey, QPixmap> cache;
    return cache;
}

const QImage& Keyed(const QImage& original) {
    auto& cache = KeyedCache();
    auto found = cache.find(original.cacheKey());
    if (found == cache.end()) {
        found = cache.insert(original.cacheKey(), KeyOutBottomLeft(original));
    }
    // Valid until the next insertion, which may rehash the table, so callers copy it or use it at
    // once.
    return *found;
}

}  // namespace

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setPicture(Source source) {
    source_ = std::move(source);
    // A null original_ makes picture() call the new source at its next use.
    original_ = QImage();
    keyed_ = QImage();
    update();
}

const QImage& PictureControl::picture() const {
    if (source_ && original_.isNull()) {
        original_ = source_();
        keyed_ = Keyed(original_);
    }
    return keyed_;
}

void PictureControl::prepare() const {
    ScaledPixmap();
}

const QPixmap* PictureControl::ScaledPixmap() const {
    const QImage& keyed = picture();
    if (keyed.isNull() || width() <= 0 || height() <= 0) {
        return nullptr;
    }
    const qreal ratio = devicePixelRatioF();
    // Device pixels: a 100 by 50 widget at ratio 1.5 gets a 150 by 75 pixmap.
    const QSize target = (QSizeF(size()) * ratio).toSize();
    const QImage& sharper = ratio > 1.0 ? pictures::At2x(original_) : original_;
    const QImage& from = sharper.isNull() ? original_ : sharper;
    const ScaledKey key{from.cacheKey(), target.width(), target.height(), qRound(ratio * 100)};
    auto& cache = ScaledCache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        const QImage& fromKeyed = &from == &original_ ? keyed : Keyed(from);
        QPixmap scaled = QPixmap::fromImage(
            fromKeyed.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Without the ratio, drawPixmap would take device pixels for logical ones and draw the
        // picture too large on a scaled screen.
        scaled.setDevicePixelRatio(ratio);
        found = cache.emplace(key, scaled).first;
    }
    // std::map keeps its elements in place when others are added, and nothing is erased here, so
    // the pointer stays good.
    return &found->second;
}

void PictureControl::paintEvent(QPaintEvent*) {
    if (const QPixmap* pixmap = ScaledPixmap()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *pixmap);
    }
}
