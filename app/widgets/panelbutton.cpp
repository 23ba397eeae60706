// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/panelbutton.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

#include "look/fonts.h"
#include "look/style.h"

// Draws a captioned panel and turns mouse events into clicked(). Any button lowers it through
// SetDown, which repaints on a change, while leftPressed_ separately remembers a left press, so
// that of the mouse buttons only the left one's release can click.
PanelButton::PanelButton(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setFocusPolicy(Qt::NoFocus);
    setFont(style::Font(16));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), style::kSkyBlue);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    QPalette bevel = palette();
    bevel.setColor(QPalette::Light, style::kSkyBlue.lighter(135));
    bevel.setColor(QPalette::Dark, style::kSkyBlue.darker(170));
    qDrawShadePanel(&painter, inner, bevel, down_, 2);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    const QRect textRect = down_ ? inner.translated(1, 1) : inner;
    painter.drawText(textRect, Qt::AlignCenter, caption_);
}

void PanelButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
    }
    SetDown(true);
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event) {
    // buttons() no longer includes the button just released, so the panel stays lowered while
    // another is held.
    SetDown(event->buttons() != Qt::NoButton);
    if (event->button() != Qt::LeftButton || !leftPressed_) {
        return;
    }
    // Reset before the position test, so a release outside drops the press without a click.
    leftPressed_ = false;
    if (rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void PanelButton::SetDown(bool down) {
    if (down_ != down) {
        down_ = down;
        update();
    }
}
