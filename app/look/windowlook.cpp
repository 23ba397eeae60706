// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/windowlook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <utility>

#include "look/fonts.h"
#include "look/pictures.h"
#include "platform/platform.h"

namespace style {

namespace {

// Puts its window in the centre of the screen when it is first really shown, then retires.
class CentreOnFirstShow : public QObject {
  public:
    explicit CentreOnFirstShow(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            CentreOnScreen(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Centres its window again whenever the screen changes its size: at once while the window shows,
// else when it next shows, so that a window hidden during a turn of the screen comes back in the
// middle too.
class CentreOnScreenChange : public QObject {
  public:
    explicit CentreOnScreenChange(QWidget* window) : QObject(window), window_(window) {
        AfterScreenResize(this, [this] {
            if (window_->isVisible()) {
                CentreOnScreen(window_);
            } else {
                moved_ = true;
            }
        });
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && moved_) {
            moved_ = false;
            CentreOnScreen(window_);
        }
        return false;
    }

  private:
    QWidget* window_;
    bool moved_ = false;
};

}  // namespace

void SetupFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight) {
    new CentreOnFirstShow(window);
    new CentreOnScreenChange(window);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(caption);
    window->setFixedSize(clientWidth, clientHeight);
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    window->setFont(Font(12));
    // Qt rings the focus only once the keyboard has moved it; a child who presses Enter first
    // must see which button that presses.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
}

void SetupErrorBox(QMessageBox* box) {
    box->setFont(Font(24));
    if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        text->setFont(Font(24));
    }
    for (QAbstractButton* button : box->buttons()) {
        button->setFont(Font(20));
        button->setMinimumSize(120, 48);
    }
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void AfterScreenResize(QObject* context, std::function<void()> then) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !platform::ScreenResizesUnderWindows()) {
        return;
    }
    QObject::connect(screen, &QScreen::availableGeometryChanged, context, std::move(then));
}

void SetProgramIcon(QApplication& app) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(pictures::ProgramIconOfSize(size)));
    }
    app.setWindowIcon(icon);
}

}  // namespace style
