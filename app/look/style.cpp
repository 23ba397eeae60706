// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/style.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include "look/pictures.h"

namespace style {
namespace {

// Fusion, changed where a child meets it (style.h).
class ChildStyle : public QProxyStyle {
  public:
    // The proxy takes ownership of the Fusion style, which answers whatever is not overridden
    // below.
    ChildStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // Width and height share one value, which keeps the indicator square; 6 is the gap in pixels
    // between it and the text.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return kRadioIndicatorSide;
            case PM_RadioButtonLabelSpacing:
                return 6;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        // A child aims at the word, or beside it.
        if (element == SE_RadioButtonClickRect) {
            // The item's full rectangle, including the empty space to the right of a short text.
            return option->rect;
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

    // A case that returns has replaced Fusion's drawing; one that breaks falls through to it
    // below.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            case PE_IndicatorRadioButton:
                DrawRadioIndicator(option, painter);
                return;
            case PE_FrameGroupBox:
                // Where our own frame cannot be drawn, Fusion still draws one, so the box is never
                // left without.
                if (DrawGroupBoxFrame(option, painter, widget)) {
                    return;
                }
                break;
            case PE_FrameFocusRect:
                // Buttons ring themselves (drawControl); anything else is ringed round the
                // rectangle given, a radio item's text.
                if (qobject_cast<const QPushButton*>(widget) == nullptr) {
                    // Grown by one pixel and drawn 2 wide inwards, the ring covers one pixel
                    // outside the given rectangle and one inside it.
                    DrawRing(painter, QRectF(option->rect).adjusted(-1, -1, 1, 1), 2.0, 3.0);
                }
                return;
            default:
                break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Fusion paints first, so the rings lie over its bevel. The caption is a separate element
        // drawn after the bevel, and so stays on top of them.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButtonBevel) {
            return;
        }
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button == nullptr) {
            return;
        }
        // The insets add up so that both rings fit on a focused default button: the blue one
        // starts 0.5 + 0.5 = 1 pixel in and is 2 wide, covering 1 to 3; the focus ring starts 0.5
        // + 2.5 = 3 pixels in and is 3 wide, covering 3 to 6. Changing one width or inset means
        // changing the other to keep them from overlapping.
        const QRectF box = QRectF(button->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (button->features & QStyleOptionButton::DefaultButton) {
            DrawRing(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 3.0, kChoice);
        }
        if (button->state & State_HasFocus) {
            DrawRing(painter, box.adjusted(2.5, 2.5, -2.5, -2.5), 3.0, 2.0);
        }
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_DialogCloseButton) {
            // Holds both sizes in one icon, so that QIcon can pick the sharper one for the screen.
            // Made at the first request and shared by later ones.
            static const QIcon close = [] {
                QIcon result;
                result.addPixmap(QPixmap::fromImage(pictures::CloseGlyph()));
                result.addPixmap(QPixmap::fromImage(pictures::CloseGlyphAt2x()));
                return result;
            }();
            return close;
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }

  private:
    // Draws the ring wholly inside the rectangle. A pen is centred on its path, so the path moves
    // in by half the width: at width 3 it runs 1.5 pixels in and the stroke ends at the edge.
    // Saving and restoring keeps antialiasing, pen and brush from leaking into what Fusion paints
    // next.
    static void DrawRing(QPainter* painter, const QRectF& rect, qreal width, qreal radius,
                         const QColor& colour = kFocusRing) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(colour, width));
        const qreal inset = width / 2;
        painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
        painter->restore();
    }

    // Fusion's frame of a group box without title or check box (every radio group's): its
    // picture stretched by its 6-pixel borders. Fusion reads it by file name, which loads every
    // image format plugin at the main window's first paint; read as a PNG here, it loads none.
    // False where Fusion draws the frame itself.
    static bool DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) {
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        // The cast also gives null for a null widget, which then goes to Fusion like any other
        // widget that is no group box.
        if (box == nullptr || box->isCheckable() || !box->title().isEmpty()) {
            return false;
        }
        // Read once only: if the picture is missing, the null pixmap stays for the rest of the run
        // and Fusion draws every such frame.
        static const QPixmap picture = [] {
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"),
                "png");
            reader.setAutoDetectImageFormat(false);
            return QPixmap::fromImage(reader.read());
        }();
        if (picture.isNull()) {
            return false;
        }
        QRect frame = option->rect;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Before Qt 6.8, Fusion leaves its top margin out of the rectangle it is given.
        frame.setTop(frame.top() + 3);
#endif
        // The corners keep their 6 x 6 pixels at any frame size; only the edges and the middle
        // stretch.
        qDrawBorderPixmap(painter, frame, QMargins(6, 6, 6, 6), picture);
        return true;
    }

    // A white disc in a grey ring; the selected item's ring and a large dot in the choice blue.
    static void DrawRadioIndicator(const QStyleOption* option, QPainter* painter) {
        const bool on = option->state & State_On;
        const bool enabled = option->state & State_Enabled;
        // In an 18-pixel indicator the disc is 16 wide, and the selected ring, 2 wide and centred
        // on its edge, reaches exactly to the 18 without being clipped. The dot is then 8 wide.
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        // The shorter side, centred, keeps the disc round in a rectangle that is not square.
        const qreal side = qMin(box.width(), box.height());
        const QRectF disc(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        // A disabled item shows its selection in grey; an unselected one looks the same whether
        // enabled or not.
        const QColor mark = enabled ? kChoice : kFrameShadow;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(on ? mark : QColor(96, 96, 96), on ? 2.0 : 1.5));
        painter->setBrush(kWhite);
        painter->drawEllipse(disc);
        if (on) {
            // Without a pen the dot keeps its exact size, with no outline added round it.
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            const qreal dot = side * 0.5;
            painter->drawEllipse(
                QRectF(disc.center().x() - dot / 2, disc.center().y() - dot / 2, dot, dot));
        }
        painter->restore();
    }
};

}  // namespace

void InstallStyle(QApplication& app) {
    app.setStyle(new ChildStyle);
    // Must follow setStyle(), since the palette is asked of the style just installed. The
    // application owns that style from then on.
    app.setPalette(app.style()->standardPalette());
}

void SetTextColor(QWidget* widget, const QColor& color) {
    // Works on a copy, so the other roles keep their colours. Each role is set for the active,
    // inactive and disabled groups alike, so a disabled widget's text is not greyed.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

}  // namespace style
