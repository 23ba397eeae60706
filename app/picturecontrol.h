// A picture control: draws its picture stretched to its whole box, without keeping the aspect
// ratio, and transparently: every pixel of the colour of the picture's bottom-left pixel is left
// undrawn. The picture is scaled smoothly, once per size and device pixel ratio, not on each paint.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class PictureControl : public QWidget {
    Q_OBJECT
  public:
    explicit PictureControl(QWidget* parent = nullptr);

    // The picture as given; its transparent colour is the colour of its bottom-left pixel.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return keyed_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage keyed_;    // the picture with its transparent colour made fully transparent
    QPixmap scaled_;  // keyed_ scaled to the box at the current device pixel ratio
};

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QImage KeyOutBottomLeft(const QImage& picture);
