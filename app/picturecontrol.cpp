/*
 * Keys the picture once, when it is set, and leaves the scaling to painting. Setting a picture
 * empties the pixmap, and the next paint builds it again from the keyed image.
 */
#include "picturecontrol.h"

#include <QPainter>

QImage KeyOutBottomLeft(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off, so pixels match on red, green and blue alone, and exactly: a
    // shade one step away stays drawn.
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

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setPicture(const QImage& picture) {
    keyed_ = KeyOutBottomLeft(picture);
    scaled_ = QPixmap();
    update();
}

void PictureControl::paintEvent(QPaintEvent*) {
    if (keyed_.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // In device pixels: a 70 x 70 box at a ratio of 1.5 gives 105 x 105.
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (scaled_.isNull() || scaled_.size() != target) {
        scaled_ = QPixmap::fromImage(
            keyed_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, scaled_);
}
