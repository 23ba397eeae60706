#include "modal.h"

#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "style.h"

namespace modal {
namespace {

ErrorRunner g_errorRunner;

}  // namespace

void ShowModal(QWidget* window) {
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
}

void ShowError(QWidget* parent, const QString& text) {
    if (g_errorRunner) {
        g_errorRunner(parent, text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, style::ApplicationTitle(), text,
                                QMessageBox::Ok, parent);
    style::SetupErrorBox(box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void SetErrorRunner(ErrorRunner runner) {
    g_errorRunner = std::move(runner);
}

}  // namespace modal
