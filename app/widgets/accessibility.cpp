// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif
#include <QLabel>

#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"

namespace accessibility {
namespace {

// A push button named by its caption, unless it was given an accessible name.
class PanelButtonInterface : public QAccessibleWidget {
  public:
    explicit PanelButtonInterface(PanelButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<PanelButton*>(widget())->caption();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled()) {
            static_cast<PanelButton*>(widget())->click();
        }
    }
};

QAccessibleInterface* InterfaceFor(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("PanelButton")) {
        return new PanelButtonInterface(static_cast<PanelButton*>(object));
    }
    if (className == QLatin1String("PictureControl")) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (className == QLatin1String(Pane::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Pane);
    }
    return nullptr;
}

// Asks a screen reader to speak `words` as they are; false where this Qt cannot (Announces()).
bool Announce(QWidget* source, const QString& words) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(source, words);
    QAccessible::updateAccessibility(&announcement);
    return true;
#else
    Q_UNUSED(source);
    Q_UNUSED(words);
    return false;
#endif
}

}  // namespace

bool Announces() {
    return QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
}

bool Listening() {
    return QAccessible::isActive();
}

void Install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(InterfaceFor);
    }
}

Pane::Pane(QWidget* parent) : QFrame(parent) {}

void AnnounceFocused(QWidget* control, bool listening) {
    if (control == nullptr || !control->hasFocus() || !listening) {
        return;
    }
    if (Announces()) {
        // Such a reader speaks the focused control's new name itself: an announcement as well
        // would have the sum said twice.
        return;
    }
    // The next query makes a new interface, with a new id.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(control)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    QAccessibleEvent focus(control, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void ReadOut(QLabel* label, bool listening) {
    if (label == nullptr || !listening) {
        return;
    }
    const QString name = label->accessibleName();
    if (!Announce(label, name.isEmpty() ? label->text() : name)) {
        label->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace accessibility
