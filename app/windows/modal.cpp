// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/modal.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "look/title.h"
#include "look/windowlook.h"
#include "platform/platform.h"

namespace modal {
namespace {

// Watches every window's activation. A window manager may activate a window that a modal window
// blocks, when it is clicked (openbox does); its keys then go nowhere, as a blocked window takes
// none, and the keyboard seems dead until the modal window is clicked. The activation is passed
// on to the modal window, which takes the keys again.
class ModalKeepsActivation : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !window->isWindow() || window == modal ||
            modal->isAncestorOf(window) || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip) {
            return false;
        }
        // After the activation has been handled, so that the window system's answer to it does
        // not come back in the middle.
        QTimer::singleShot(0, modal, [modal = QPointer<QWidget>(modal)] {
            if (modal != nullptr && modal->isVisible()) {
                modal->raise();
                modal->activateWindow();
            }
        });
        return false;
    }
};

}  // namespace

void KeepActivationOnModalWindows(QApplication& app) {
    const QString name = QStringLiteral("modalKeepsActivation");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* filter = new ModalKeepsActivation(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

void ShowModal(QWidget* window) {
    window->setWindowModality(Qt::ApplicationModal);
    platform::ShowWindow(window);
    window->activateWindow();
}

void ShowError(QWidget* parent, const QString& text) {
    // One box per window, hidden when dismissed and shown again for the next error. The style
    // keeps the pictures of the parts it draws in the program-wide pixmap cache, under keys made
    // from each widget's own palette and icon; a box made afresh for every error would add pictures
    // under keys that no later box asks for again, until that cache held its limit.
    const QString name = QStringLiteral("errorBox");
    auto* box = parent->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly);
    if (box == nullptr) {
        box = new QMessageBox(QMessageBox::Critical, style::ApplicationTitle(), QString(),
                              QMessageBox::Ok, parent);
        box->setObjectName(name);
        style::SetupErrorBox(box);
    }
    box->setText(text);
    // The box's title is the program's, but what a screen reader must say of it is its text: the
    // text is its accessible name. Readers then leave out the label that shows the same text, so
    // it is heard once; some readers would not read that label anyway (only labels of three
    // blank-separated words or more, and a Japanese sentence has no blanks between its words).
    box->setAccessibleName(text);
    box->open();
}

}  // namespace modal
