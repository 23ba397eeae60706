// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/padkey.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>
#include <utility>

#include "look/fonts.h"
#include "look/style.h"

namespace numberpad {

// Turns touches and left mouse presses on one key into a single press and release for the pad.
// event() counts fingers and the mouse handlers watch the left button; both go through SetHeld,
// which keeps one flag per source and calls the Sender only when the combined state changes.
// paintEvent draws from that same state, and KeyCode and KeyText give the code and text for an
// index.
int KeyCode(int index) {
    if (index == kEraseIndex) {
        return Qt::Key_Backspace;
    }
    // Index 0 gives (0 + 1) % 10 = 1, index 8 gives 9 and index 9 wraps to 0, relying on Qt::Key_0
    // to Qt::Key_9 being consecutive.
    return Qt::Key_0 + (index + 1) % 10;
}

QString KeyText(int index) {
    if (index == kEraseIndex) {
        return QStringLiteral("\b");
    }
    return QString::number((index + 1) % 10);
}

PadKey::PadKey(QWidget* pad, int index, Sender send)
    : QWidget(pad), index_(index), send_(std::move(send)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // paintEvent fills the whole rectangle first, so Qt need not clear it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(index == kEraseIndex ? QStringLiteral("padErase")
                                       : QStringLiteral("padKey%1").arg((index + 1) % 10));
    setAccessibleName(index == kEraseIndex ? QStringLiteral("けす") : KeyText(index));
}

bool PadKey::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(event);
            int down = 0;
            // A cancelled touch leaves the count at 0, so a key held by touch alone still gets its
            // release.
            if (event->type() != QEvent::TouchCancel) {
                for (const QEventPoint& point : touch->points()) {
                    if (point.state() != QEventPoint::Released) {
                        ++down;
                    }
                }
            }
            SetHeld(down > 0, touch->timestamp(), touchHeld_);
            // Accepting TouchBegin keeps the later updates coming here and stops Qt from making
            // mouse events of the same touch.
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
    }
}

void PadKey::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetHeld(true, event->timestamp(), mouseHeld_);
    }
}

void PadKey::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetHeld(false, event->timestamp(), mouseHeld_);
    }
}

void PadKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), style::kSkyBlue);
    QPalette bevel = palette();
    bevel.setColor(QPalette::Light, style::kSkyBlue.lighter(135));
    bevel.setColor(QPalette::Dark, style::kSkyBlue.darker(170));
    const bool down = Down();
    qDrawShadePanel(&painter, rect(), bevel, down, 3);
    const QRectF face = QRectF(rect()).translated(down ? 1 : 0, down ? 1 : 0);
    if (index_ == kEraseIndex) {
        DrawEraseSign(&painter, face);
        return;
    }
    QFont font = style::Font(height() * 3 / 5);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(style::kBlue);
    painter.drawText(face, Qt::AlignCenter, KeyText(index_));
}

// A tag pointing left with a cross in it.
void PadKey::DrawEraseSign(QPainter* painter, const QRectF& face) {
    const qreal width = face.width() * 0.62;
    const qreal height = face.height() * 0.42;
    const QPointF centre = face.center();
    const qreal left = centre.x() - width / 2;
    // Half the height makes the slanted edges 45 degrees: a face 100 by 100 gives a tag 62 by 42
    // with a tip 21 long.
    const qreal tip = height / 2;
    QPainterPath tag;
    tag.moveTo(left, centre.y());
    tag.lineTo(left + tip, centre.y() - height / 2);
    tag.lineTo(left + width, centre.y() - height / 2);
    tag.lineTo(left + width, centre.y() + height / 2);
    tag.lineTo(left + tip, centre.y() + height / 2);
    tag.closeSubpath();
    const qreal line = std::max<qreal>(2.0, face.height() / 18);
    painter->setPen(QPen(style::kBlue, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(style::kWhite);
    painter->drawPath(tag);
    // Centred in the tag's rectangular part, past the tip, rather than in the whole tag.
    const QPointF cross(left + tip + (width - tip) / 2, centre.y());
    const qreal arm = height * 0.22;
    painter->drawLine(cross + QPointF(-arm, -arm), cross + QPointF(arm, arm));
    painter->drawLine(cross + QPointF(-arm, arm), cross + QPointF(arm, -arm));
}

// `source` is the touch's or the mouse's hold. The key's press is sent when the first of them
// comes down and its release when the last lifts, so two fingers at once press it once.
void PadKey::SetHeld(bool held, quint64 timestamp, bool& source) {
    // Read before the assignment, since `source` refers to touchHeld_ or mouseHeld_, which Down()
    // combines. If the mouse lets go while a finger stays, Down() is true both times and nothing
    // is sent.
    const bool wasDown = Down();
    source = held;
    if (Down() != wasDown) {
        update();
        send_(index_, Down(), timestamp);
    }
}

}  // namespace numberpad
