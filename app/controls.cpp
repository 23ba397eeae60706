/*
 * Makes the plain widgets that windows are laid out with: labels, sunken frames and start buttons,
 * each at a fixed place inside its parent, which owns it. Fonts and text colours go through the
 * style helpers, so they follow the program's design font and palette handling.
 */
#include "controls.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "picturecontrol.h"
#include "pictures.h"
#include "style.h"

namespace controls {

QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry, int fontPixels,
              const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    style::SetFont(label, fontPixels);
    // An invalid colour leaves the label with the palette it inherits.
    if (color.isValid()) {
        style::SetTextColor(label, color);
    }
    return label;
}

// Only ever widens: a label already wide enough keeps its size, and the height stays as it was.
void FitToText(QLabel* label) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (needed > label->width()) {
        label->resize(needed, label->height());
    }
}

void EmptyBox(QLineEdit* box) {
    box->setText(QString());
}

QFrame* Bevel(QWidget* parent, const QRect& geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setGeometry(geometry);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel->setFocusPolicy(Qt::NoFocus);
    // Goes beneath the siblings that exist by now, so it cannot cover the controls it surrounds.
    bevel->lower();
    return bevel;
}

QIcon StartGlyphIcon() {
    // Built at the first call and shared afterwards; pixmaps need the application object to exist
    // by then.
    static const QIcon icon = [] {
        const QImage keyed = KeyOutBottomLeft(pictures::StartGlyph());
        QIcon result;
        if (!keyed.isNull()) {
            // The picture holds two 18-pixel frames side by side: columns 0 to 17 for the normal
            // state, 18 to 35 for the disabled one.
            result.addPixmap(QPixmap::fromImage(keyed.copy(0, 0, 18, 18)), QIcon::Normal);
            result.addPixmap(QPixmap::fromImage(keyed.copy(18, 0, 18, 18)), QIcon::Disabled);
        }
        return result;
    }();
    return icon;
}

QPushButton* StartButton(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(StartGlyphIcon(), caption, parent);
    button->setIconSize(QSize(18, 18));
    button->setGeometry(geometry);
    style::SetFont(button, 16);
    return button;
}

}  // namespace controls
