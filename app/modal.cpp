#include "modal.h"

#include <QMessageBox>
#include <QPixmapCache>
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
    // The style keeps the pictures of the parts it draws in the program-wide pixmap cache, keyed
    // by each widget's own palette: the box's button lands there under a key that no later box
    // asks for again. They go with the box; what the windows still show is drawn afresh on demand.
    QObject::connect(box, &QObject::destroyed, [] { QPixmapCache::clear(); });
    box->open();
}

void SetErrorRunner(ErrorRunner runner) {
    g_errorRunner = std::move(runner);
}

}  // namespace modal
