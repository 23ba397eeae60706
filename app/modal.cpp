#include "modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "style.h"

namespace modal {
namespace {

ModalRunner g_modalRunner;
ErrorRunner g_errorRunner;

// Ends a nested event loop when the watched window is hidden.
class HideWatcher : public QObject {
  public:
    HideWatcher(QWidget* window, QEventLoop* loop) : loop_(loop) {
        window->installEventFilter(this);
    }

  protected:
    // A window being minimised gets a spontaneous hide; only a real hide (a close) ends the loop.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            loop_->quit();
        }
        return false;
    }

  private:
    QEventLoop* loop_;
};

void RunModal(QWidget* window) {
    ShowModalWithoutWaiting(window);
    QEventLoop loop;
    QPointer<QWidget> guard(window);
    HideWatcher watcher(window, &loop);
    if (window->isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    if (guard) {
        guard->removeEventFilter(&watcher);
    }
}

void RunError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, style::ApplicationTitle(), text, QMessageBox::Ok,
                    parent);
    style::SetupErrorBox(&box);
    box.exec();
}

}  // namespace

void ShowModalWithoutWaiting(QWidget* window) {
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
}

void ShowModal(QWidget* window) {
    if (g_modalRunner) {
        g_modalRunner(window);
    } else {
        RunModal(window);
    }
}

void ShowError(QWidget* parent, const QString& text) {
    if (g_errorRunner) {
        g_errorRunner(parent, text);
    } else {
        RunError(parent, text);
    }
}

void SetModalRunner(ModalRunner runner) {
    g_modalRunner = std::move(runner);
}
void SetErrorRunner(ErrorRunner runner) {
    g_errorRunner = std::move(runner);
}

}  // namespace modal
