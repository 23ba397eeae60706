// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/numberpad.h"

#include <qdrawutil.h>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "look/windowlook.h"
#include "widgets/padkey.h"

namespace numberpad {
namespace {

const QString kMenuText = QStringLiteral("すうじの キー");

// A Wayland compositor puts a program's own window where it likes: over the exercise window, or
// (sway, for a window shown before the one it belongs to is mapped) nowhere.
bool OwnWindowsPlaceable() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

NumberPad::NumberPad(QWidget* exercise, std::optional<bool>& childChoice,
                     std::function<bool()> byDefault, std::function<int()> askedKeySide,
                     std::function<double(const QWidget*)> pixelsPerInch)
    : QWidget(exercise, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      exercise_(exercise),
      childChoice_(childChoice),
      byDefault_(std::move(byDefault)),
      askedKeySide_(std::move(askedKeySide)),
      pixelsPerInch_(std::move(pixelsPerInch)) {
    setObjectName(QStringLiteral("numberPad"));
    setWindowTitle(kMenuText);
    setAccessibleName(kMenuText);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    for (int i = 0; i < kKeys; ++i) {
        keys_[static_cast<std::size_t>(i)] = new PadKey(
            this, i,
            [this](int index, bool press, quint64 timestamp) { Send(index, press, timestamp); });
    }
    LayOut(kKeys, KeySide(96.0, true));
    exercise_->installEventFilter(this);
    // The window is centred again first (it was set up before its pad), and its move places the
    // pad; placed here too for a change that leaves the window where it was.
    style::AfterScreenResize(this, [this] {
        if (isVisible()) {
            Place();
        }
    });
}

bool NumberPad::wanted() const {
    return childChoice_.value_or(byDefault_ ? byDefault_() : false);
}

void NumberPad::OfferIn(QLineEdit* box) {
    if (!OwnWindowsPlaceable()) {
        return;
    }
    // The line edit's own menu and, after a separator, the pad: the ways of typing into the box.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box = QPointer<QLineEdit>(box)](const QPoint& at) {
                if (box == nullptr) {
                    return;
                }
                QMenu* menu = box->createStandardContextMenu();
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->addSeparator();
                QAction* choice = menu->addAction(kMenuText);
                choice->setObjectName(QStringLiteral("numberPadChoice"));
                choice->setCheckable(true);
                choice->setChecked(wanted());
                connect(choice, &QAction::triggered, this, [this](bool shown) {
                    childChoice_ = shown;
                    FollowExercise();
                });
                menu->popup(box->mapToGlobal(at));
            });
}

void NumberPad::Place() {
    QScreen* screen = exercise_->screen();
    if (screen == nullptr) {
        return;
    }
    const int asked = askedKeySide_ ? askedKeySide_() : 0;
    const double perInch = pixelsPerInch_ ? pixelsPerInch_(exercise_) : 0;
    const Arrangement arrangement = Arrange(exercise_->frameGeometry(), screen->availableGeometry(),
                                            asked > 0 ? asked : KeySide(perInch, true),
                                            asked > 0 ? asked : KeySide(perInch, false));
    LayOut(arrangement.columns, arrangement.keySide);
    setGeometry(arrangement.geometry);
}

void NumberPad::Send(int index, bool press, quint64 timestamp) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = exercise_->focusWidget();
    }
    if (target == nullptr || !target->isVisible() || !target->isEnabled()) {
        return;
    }
    // A box's text is centred, and the tap that focused it left the cursor before its digits.
    if (press && index == kEraseIndex) {
        if (auto* box = qobject_cast<QLineEdit*>(target)) {
            box->end(false);
        }
    }
    QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, KeyCode(index), Qt::NoModifier,
                  KeyText(index));
    key.setTimestamp(timestamp);
    // Sent, not spontaneous: the application then offers a press to the shortcuts first, as it
    // does a key from the keyboard.
    QCoreApplication::sendEvent(target, &key);
}

bool NumberPad::eventFilter(QObject* watched, QEvent* event) {
    if (watched == exercise_) {
        switch (event->type()) {
            case QEvent::Show:
                // Before the window is activated: some platforms activate a window shown later,
                // even one that takes no focus.
                FollowExercise();
                // The window is centred by a watcher that runs after this one, and the window
                // system may move it once more as it frames it: placed again after that.
                QTimer::singleShot(0, this, [this] {
                    if (isVisible()) {
                        Place();
                    }
                });
                break;
            case QEvent::Hide:  // closed or minimised
                hide();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (isVisible()) {
                    Place();
                }
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NumberPad::paintEvent(QPaintEvent*) {
    // The window has no frame of its own: a raised edge like the panels' round its keys.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
}

void NumberPad::FollowExercise() {
    const bool shown =
        OwnWindowsPlaceable() && exercise_->isVisible() && !exercise_->isMinimized() && wanted();
    if (shown) {
        Place();
    }
    setVisible(shown);
}

void NumberPad::LayOut(int columns, int side) {
    setFixedSize(PadSize(columns, side));
    for (int i = 0; i < kKeys; ++i) {
        keys_[static_cast<std::size_t>(i)]->setGeometry(KeyGeometry(i, columns, side));
    }
}

}  // namespace numberpad
