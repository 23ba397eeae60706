// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/numberpad.h"

#include <qdrawutil.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "look/fonts.h"
#include "look/style.h"

namespace numberpad {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kSmallestMillimetres = 12.0;
constexpr double kComfortableMillimetres = 15.0;
constexpr int kSmallestPixels = 46;
constexpr int kComfortablePixels = 58;
constexpr int kEraseIndex = kKeys - 1;

const QString kMenuText = QStringLiteral("すうじの キー");

int KeyCode(int index) {
    if (index == kEraseIndex) {
        return Qt::Key_Backspace;
    }
    return Qt::Key_0 + (index + 1) % 10;
}

QString KeyText(int index) {
    if (index == kEraseIndex) {
        return QStringLiteral("\b");
    }
    return QString::number((index + 1) % 10);
}

// Whether the pad can stand beside its window here. A Wayland client cannot place a window of its
// own: the compositor puts it where it likes, over the exercise window (or, as sway does with a
// window shown before the one it belongs to is mapped, nowhere).
bool Placeable() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

// One key: a sky-blue face with a raised bevel, lowered while a finger or a mouse button holds
// it, the digit (or the erase sign) in blue in the middle.
class PadKey : public QWidget {
  public:
    PadKey(NumberPad* pad, int index) : QWidget(pad), pad_(pad), index_(index) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_AcceptTouchEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(index == kEraseIndex ? QStringLiteral("padErase")
                                           : QStringLiteral("padKey%1").arg((index + 1) % 10));
        setAccessibleName(index == kEraseIndex ? QStringLiteral("けす") : KeyText(index));
    }

  protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel: {
                auto* touch = static_cast<QTouchEvent*>(event);
                int down = 0;
                if (event->type() != QEvent::TouchCancel) {
                    for (const QEventPoint& point : touch->points()) {
                        if (point.state() != QEventPoint::Released) {
                            ++down;
                        }
                    }
                }
                SetHeld(down > 0 ? 1 : 0, touch->timestamp(), touch_);
                event->accept();
                return true;
            }
            default:
                return QWidget::event(event);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            SetHeld(1, event->timestamp(), mouse_);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            SetHeld(0, event->timestamp(), mouse_);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), style::kSkyBlue);
        QPalette bevel = palette();
        bevel.setColor(QPalette::Light, style::kSkyBlue.lighter(135));
        bevel.setColor(QPalette::Dark, style::kSkyBlue.darker(170));
        const bool down = touch_ + mouse_ > 0;
        qDrawShadePanel(&painter, rect(), bevel, down, 3);
        const QRectF face = QRectF(rect()).translated(down ? 1 : 0, down ? 1 : 0);
        if (index_ == kEraseIndex) {
            DrawEraseSign(&painter, face);
            return;
        }
        QFont font = style::Font(height() * 3 / 5);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(style::kBlue);
        painter.drawText(face, Qt::AlignCenter, KeyText(index_));
    }

  private:
    // A tag pointing left with a cross in it, the sign of the key that erases the last character.
    static void DrawEraseSign(QPainter* painter, const QRectF& face) {
        const qreal w = face.width() * 0.62;
        const qreal h = face.height() * 0.42;
        const QPointF c = face.center();
        const qreal left = c.x() - w / 2;
        const qreal tip = h / 2;
        QPainterPath tag;
        tag.moveTo(left, c.y());
        tag.lineTo(left + tip, c.y() - h / 2);
        tag.lineTo(left + w, c.y() - h / 2);
        tag.lineTo(left + w, c.y() + h / 2);
        tag.lineTo(left + tip, c.y() + h / 2);
        tag.closeSubpath();
        const qreal line = std::max<qreal>(2.0, face.height() / 18);
        painter->setPen(QPen(style::kBlue, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(style::kWhite);
        painter->drawPath(tag);
        const QPointF cross(left + tip + (w - tip) / 2, c.y());
        const qreal arm = h * 0.22;
        painter->drawLine(cross + QPointF(-arm, -arm), cross + QPointF(arm, arm));
        painter->drawLine(cross + QPointF(-arm, arm), cross + QPointF(arm, -arm));
    }

    // A key is down while any finger or the left mouse button holds it; its press is sent when
    // the first of them comes down, its release when the last one lifts.
    void SetHeld(int held, quint64 timestamp, int& source) {
        const bool wasDown = touch_ + mouse_ > 0;
        source = held;
        const bool isDown = touch_ + mouse_ > 0;
        if (wasDown != isDown) {
            update();
            pad_->Send(index_, isDown, timestamp);
        }
    }

    NumberPad* pad_;
    int index_;
    int touch_ = 0;
    int mouse_ = 0;
};

int KeySide(double dotsPerInch, bool comfortable) {
    const double millimetres = comfortable ? kComfortableMillimetres : kSmallestMillimetres;
    const int pixels = comfortable ? kComfortablePixels : kSmallestPixels;
    const double dpi = dotsPerInch > 0 && std::isfinite(dotsPerInch) ? dotsPerInch : 96.0;
    return std::max(pixels, static_cast<int>(std::ceil(millimetres * dpi / kMillimetresPerInch)));
}

int KeySide(const QScreen* screen, bool comfortable) {
    const bool sized = screen != nullptr && screen->physicalSize().width() > 0;
    return KeySide(sized ? screen->physicalDotsPerInch() : 96.0, comfortable);
}

QSize PadSize(int columns, int side) {
    const int rows = (kKeys + columns - 1) / columns;
    return {2 * kMargin + columns * side + (columns - 1) * kGap,
            2 * kMargin + rows * side + (rows - 1) * kGap};
}

Arrangement Arrange(const QRect& frame, const QRect& available, int comfortableSide,
                    int smallestSide) {
    const int gap = kGap;
    auto below = [&](int side) {
        QRect pad(QPoint(), PadSize(kKeys, side));
        pad.moveTopLeft({frame.center().x() - pad.width() / 2 + 1, frame.bottom() + 1 + gap});
        // Kept on the screen sideways: the window may stand near an edge.
        pad.moveLeft(std::clamp(pad.left(), available.left(),
                                std::max(available.left(), available.right() + 1 - pad.width())));
        return pad;
    };
    auto beside = [&](int columns, int side, bool right) {
        QRect pad(QPoint(), PadSize(columns, side));
        const int left = right ? frame.right() + 1 + gap : frame.left() - gap - pad.width();
        pad.moveTopLeft({left, frame.center().y() - pad.height() / 2 + 1});
        pad.moveTop(std::clamp(pad.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - pad.height())));
        return pad;
    };
    auto fits = [&](const QRect& pad) { return available.contains(pad) && !pad.intersects(frame); };
    for (const int side : {comfortableSide, smallestSide}) {
        if (const QRect pad = below(side); fits(pad)) {
            return {pad, kKeys, side, true};
        }
        for (const int columns : {3, 2, 1}) {
            // Two keys or one to a row only with the smallest keys.
            if (columns < 3 && side != smallestSide) {
                continue;
            }
            for (const bool right : {true, false}) {
                if (const QRect pad = beside(columns, side, right); fits(pad)) {
                    return {pad, columns, side, true};
                }
            }
        }
    }
    QRect pad = below(smallestSide);
    pad.moveTop(std::min(pad.top(), available.bottom() + 1 - pad.height()));
    return {pad, kKeys, smallestSide, false};
}

NumberPad::NumberPad(QWidget* exercise, std::optional<bool>& childChoice,
                     std::function<bool()> byDefault)
    : QWidget(exercise, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      exercise_(exercise),
      childChoice_(childChoice),
      byDefault_(std::move(byDefault)) {
    setObjectName(QStringLiteral("numberPad"));
    setWindowTitle(kMenuText);
    setAccessibleName(kMenuText);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    for (int i = 0; i < kKeys; ++i) {
        keys_[static_cast<std::size_t>(i)] = new PadKey(this, i);
    }
    LayOut(kKeys, KeySide(96.0, true));
    exercise_->installEventFilter(this);
}

bool NumberPad::wanted() const {
    return childChoice_.value_or(byDefault_ ? byDefault_() : false);
}

void NumberPad::OfferIn(QLineEdit* box) {
    if (!Placeable()) {
        return;
    }
    // The line edit's own menu, with the choice of the pad after a separator: a menu of the box
    // where the child types is where the ways of typing into it are offered.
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
                    Follow();
                });
                menu->popup(box->mapToGlobal(at));
            });
}

void NumberPad::Place() {
    QScreen* screen = exercise_->screen();
    if (screen == nullptr) {
        return;
    }
    const Arrangement arrangement = Arrange(exercise_->frameGeometry(), screen->availableGeometry(),
                                            KeySide(screen, true), KeySide(screen, false));
    LayOut(arrangement.columns, arrangement.keySide);
    setGeometry(arrangement.geometry);
}

void NumberPad::Send(int index, bool press, quint64 timestamp) {
    // Where the keyboard's keys go: the focus widget of the active window, else, while another
    // program's window is active, the exercise window's own.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = exercise_->focusWidget();
    }
    if (target == nullptr || !target->isVisible() || !target->isEnabled()) {
        return;
    }
    // The erase key erases the last digit, wherever the finger that focused the box left its
    // cursor: a box's text is centred, and a tap on it puts the cursor before its digits.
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
                // Shown with the window, before it is activated: a window shown later, even one
                // that takes no focus, is activated by some platforms.
                Follow();
                // The window is centred by a watcher that runs after this one, and the window
                // system may move it once more as it frames it: placed again after that.
                QTimer::singleShot(0, this, [this] {
                    if (isVisible()) {
                        Place();
                    }
                });
                break;
            case QEvent::Hide:
                // Closed or minimised.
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
    // The pad's window has no frame of its own: a raised edge like the panels' round its keys.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
}

void NumberPad::Follow() {
    const bool shown =
        Placeable() && exercise_->isVisible() && !exercise_->isMinimized() && wanted();
    if (shown) {
        Place();
    }
    setVisible(shown);
}

void NumberPad::LayOut(int columns, int side) {
    setFixedSize(PadSize(columns, side));
    for (int i = 0; i < kKeys; ++i) {
        // In a grid, "0" stands under "8" and the erase key beside it, as on a telephone's keys.
        int slot = i;
        if (columns == 3 && i >= 9) {
            slot = i + 1;
        }
        const int column = slot % columns;
        const int row = slot / columns;
        keys_[static_cast<std::size_t>(i)]->setGeometry(kMargin + column * (side + kGap),
                                                        kMargin + row * (side + kGap), side, side);
    }
}

}  // namespace numberpad
