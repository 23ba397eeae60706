// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/speakerswitch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "look/style.h"
#include "speech/speech.h"

namespace {

// A check box to assistive tools, checked while the voice is on, with a toggle action.
class SwitchInterface : public QAccessibleWidget {
  public:
    explicit SwitchInterface(SpeakerSwitch* speaker)
        : QAccessibleWidget(speaker, QAccessible::CheckBox) {}

    // Asks the switch afresh at each query, so no copy of the voice's state can go stale here.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<SpeakerSwitch*>(widget())->on();
        return state;
    }

    QStringList actionNames() const override { return {toggleAction()}; }

    // Press is accepted as well as the advertised toggle, with the same effect; other action names
    // are ignored.
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            static_cast<SpeakerSwitch*>(widget())->toggle();
        }
    }
};

// Null for any other class lets Qt go on to its other factories. Qt's accessibility cache takes
// ownership of the interface returned.
QAccessibleInterface* SwitchFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(SpeakerSwitch::staticMetaObject.className()) &&
        object != nullptr && object->isWidgetType()) {
        return new SwitchInterface(static_cast<SpeakerSwitch*>(object));
    }
    return nullptr;
}

}  // namespace

SpeakerSwitch::SpeakerSwitch(Speech& speech, QWidget* window) : QWidget(window), speech_(speech) {
    // The factory serves every switch: installed with the first.
    static const bool installed = [] {
        QAccessible::installFactory(SwitchFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("SpeakerSwitch"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("おと"));
    // Computed once, so the switch does not follow a later resize: in a window of 742 by 515 it
    // stays at (694, 467).
    setGeometry(window->width() - kMargin - kSize, window->height() - kMargin - kSize, kSize,
                kSize);
    connect(&speech_, &Speech::switched, this, [this] {
        update();
        QAccessible::State changed;
        // In a change event the flag marks which state changed, not its new value, so it is set
        // for switching off too; the value comes from SwitchInterface::state.
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}

bool SpeakerSwitch::on() const {
    return speech_.on();
}

// Does not repaint by itself: the repaint and the accessibility event follow from the switched
// signal, which reaches every switch on the same Speech.
void SpeakerSwitch::toggle() {
    speech_.Toggle();
}

void SpeakerSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in a 32-unit square, whatever the widget's size.
    painter.scale(width() / 32.0, height() / 32.0);
    if (pressed_) {
        // Follows the scaling, so the shift is one unit of the 32-unit square, down and to the
        // right, while the button is held.
        painter.translate(1, 1);
    }
    const QColor ink = style::kBlue;
    // The speaker: a box and its cone.
    QPainterPath speaker;
    speaker.moveTo(3, 12);
    speaker.lineTo(9, 12);
    speaker.lineTo(16, 5);
    speaker.lineTo(16, 27);
    speaker.lineTo(9, 20);
    speaker.lineTo(3, 20);
    speaker.closeSubpath();
    painter.fillPath(speaker, ink);
    QPen pen(ink, 2.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    if (speech_.on()) {
        // Qt counts angles in sixteenths of a degree from three o'clock: each wave runs from -60
        // to +60 degrees, opening away from the cone. The three share the centre height 16 and
        // reach x = 20, 25 and 30.
        painter.drawArc(QRectF(12, 10, 8, 12), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(11, 6, 14, 20), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(10, 2, 20, 28), -60 * 16, 120 * 16);
    } else {
        pen.setColor(style::kRed);
        painter.setPen(pen);
        painter.drawLine(QPointF(20, 11), QPointF(29, 21));
        painter.drawLine(QPointF(29, 11), QPointF(20, 21));
    }
}

void SpeakerSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

// Acts on release, and only if the press began here; letting go outside the switch cancels the
// click but still clears the pressed look.
void SpeakerSwitch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint())) {
        toggle();
    }
}

void AddSpeakerSwitch(QWidget* window, Speech* speech) {
    if (speech != nullptr) {
        // The window owns the switch as its child. Qt shows it together with the window, so it has
        // to be added before the window is shown.
        new SpeakerSwitch(*speech, window);
    }
}
