// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture stretched to the control's whole box (the aspect ratio not kept), scaled smoothly,
// with every pixel of the colour of its bottom-left pixel left undrawn. On a screen of more than
// one device pixel to the point, a picture with a rendering at twice the size (pictures::At2x)
// is drawn from that, keyed by its own bottom-left pixel.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class PictureControl : public QWidget {
    Q_OBJECT
  public:
    // Yields the picture; called at most once, when the picture is first needed: at the first
    // paint, picture() or prepare(), so that hidden windows cost nothing at start.
    using Source = std::function<const QImage&()>;

    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(Source source);
    // The picture with its transparent colour made fully transparent.
    const QImage& picture() const;
    // Decodes, keys and scales the picture for the present size and screen now, as the first paint
    // would, so that the event that first shows it does not pay for that (the program calls it at
    // idle moments). The keyed picture and each scaled size are made once per source picture and
    // shared by every control that shows it.
    void prepare() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The keyed picture scaled to the control's box on its screen; null without a picture.
    const QPixmap* ScaledPixmap() const;

    Source source_;
    mutable QImage original_;
    mutable QImage keyed_;
};

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QImage KeyOutBottomLeft(const QImage& picture);
