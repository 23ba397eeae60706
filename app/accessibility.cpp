/*
 * Tells assistive tools what the program's own widgets are. Qt asks the installed factory by class
 * name, trying an object's own class and then its base classes, and a null answer leaves the
 * object to the next factory or to Qt's own. The button interface reads caption and enabled state
 * from the widget at each query, so it holds no copy that could go stale.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "panelbutton.h"
#include "picturecontrol.h"

namespace accessibility {
namespace {

class PanelButtonInterface : public QAccessibleWidget {
  public:
    explicit PanelButtonInterface(PanelButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the widget wins over its caption.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<PanelButton*>(widget())->caption();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override {
        // Checked again here because the button may have been disabled since the tool read its
        // actions.
        if (action == pressAction() && widget()->isEnabled()) {
            static_cast<PanelButton*>(widget())->click();
        }
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("PanelButton")) {
        return new PanelButtonInterface(static_cast<PanelButton*>(object));
    }
    if (className == QLatin1String("PictureControl")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void Install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(Factory);
    }
}

}  // namespace accessibility
