// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture control: draws its picture stretched to its whole box, without keeping the aspect
// ratio, and transparently: every pixel of the colour of the picture's bottom-left pixel is left
// undrawn. The picture is scaled smoothly. On a screen with more than one device pixel to the
// point, an embedded picture that has a rendering at twice the size (pictures::At2x) is drawn
// from that rendering, keyed by its own bottom-left pixel.
//
// Cost: a picture given as a source is not decoded, keyed or scaled until the control is first
// painted, picture() is asked for or prepare() is called, so hidden windows cost nothing at start.
// The keyed picture and each scaled size are made once per source picture and shared by every
// control showing it. prepare() does that work ahead (the program calls it at idle moments), so
// that the event that first shows a picture does not pay for it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class PictureControl : public QWidget {
    Q_OBJECT
  public:
    // Yields the picture; called at most once, when the picture is first needed.
    using Source = std::function<const QImage&()>;

    explicit PictureControl(QWidget* parent = nullptr);

    // The picture's transparent colour is the colour of its bottom-left pixel.
    void setPicture(Source source);
    // The picture with its transparent colour made fully transparent.
    const QImage& picture() const;
    // Decodes, keys and scales the picture for the control's present size and screen, as its
    // first paint would; later paints at that size only draw.
    void prepare() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The keyed picture scaled to the control's box on its screen; null without a picture.
    const QPixmap* scaled() const;

    Source source_;
    mutable QImage original_;
    mutable QImage keyed_;
};

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QImage KeyOutBottomLeft(const QImage& picture);
