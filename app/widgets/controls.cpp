// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/controls.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <utility>

#include "look/fonts.h"
#include "look/pictures.h"
#include "look/style.h"
#include "widgets/picturecontrol.h"

namespace controls {

void Name(std::initializer_list<std::pair<QObject*, const char*>> named) {
    for (const auto& [object, name] : named) {
        object->setObjectName(QLatin1String(name));
    }
}

QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry, int fontPixels,
              const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    style::SetFont(label, fontPixels);
    // An invalid colour means the label keeps the text colour of its palette.
    if (color.isValid()) {
        style::SetTextColor(label, color);
    }
    return label;
}

// Only ever widens, and from the left edge, so a label placed by Label() keeps its position. Call
// it after the text and font are set, since both decide the width measured.
void FitToText(QLabel* label) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (needed > label->width()) {
        label->resize(needed, label->height());
    }
}

namespace {

// The native window exists only once the widget is shown: its first showing is watched for it,
// then the native window for its first expose.
class FirstExpose : public QObject {
  public:
    // The window is the parent, so a watcher whose window is never exposed goes away with it.
    FirstExpose(QWidget* window, std::function<void()> work)
        : QObject(window), window_(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

  protected:
    // Works in two stages: the window's Show supplies the native handle, then that handle's Expose
    // runs the work. The null check on handle_ keeps a second Show from starting the first stage
    // again while the handle is being watched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && handle_ == nullptr) {
            handle_ = window_->windowHandle();
            if (handle_ != nullptr) {
                handle_->installEventFilter(this);
            }
        } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
            // Both filters come off before the work runs, so a show or expose that the work itself
            // causes cannot run it a second time.
            handle_->removeEventFilter(this);
            window_->removeEventFilter(this);
            handle_ = nullptr;
            work_();
            // Deleted later because this object's own eventFilter() is still running.
            deleteLater();
        }
        // Events are only observed: the window and its handle still get every one, the expose that
        // ran the work included.
        return false;
    }

  private:
    QWidget* window_;
    // Becomes null by itself if the native window is destroyed before its expose; the next Show
    // then picks up the new one.
    QPointer<QWindow> handle_;
    std::function<void()> work_;
};

}  // namespace

void WhenFirstExposed(QWidget* window, std::function<void()> work) {
    new FirstExpose(window, std::move(work));
}

void EmptyBox(QLineEdit* box) {
    // setText() also drops the undo history, so the Undo shortcut that PlainKeysOnly lets through
    // cannot bring back the former text.
    box->setText(QString());
}

namespace {

// A grey line round all four sides, closing the frame on a light face, and a white one beside it
// for depth: outside at the bottom and right, inside at the top and left.
class EtchedBevel : public QFrame {
  public:
    explicit EtchedBevel(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

  protected:
    // In a 100 x 50 widget the white outline runs from (1, 1) to (99, 49) and the grey from (0, 0)
    // to (98, 48). They cross, for instance at (98, 1), so the grey must be drawn last to stay
    // unbroken.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect outer = rect();
        painter.setPen(Qt::NoPen);
        // White one pixel down and right, the grey one pixel smaller over it.
        DrawOutline(&painter, outer.adjusted(1, 1, 0, 0), style::kFrameLight);
        DrawOutline(&painter, outer.adjusted(0, 0, -1, -1), style::kFrameShadow);
    }

  private:
    // Four filled strips one pixel thick. QRect's right() and bottom() are the last pixels inside
    // it, so nothing falls outside `rect`.
    static void DrawOutline(QPainter* painter, const QRect& rect, const QColor& colour) {
        painter->fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
        painter->fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
        painter->fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
        painter->fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
    }
};

// See TypeOnlyPlainKeys.
class PlainKeysOnly : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* box, QEvent* event) override {
        if (event->type() == QEvent::InputMethodQuery) {
            // A line edit tells input methods it takes their text whatever its attribute says:
            // the box's own answers stand but for that one.
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            // Calls event() directly: sending the query through the application would bring it
            // back to this filter without end.
            box->event(query);
            // A query may ask for several properties at once; this one is overridden only if it
            // was asked for, and after the box has answered, or the box would overwrite it.
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
            }
            // The box has already answered, and a second delivery would undo the override.
            return true;
        }
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // True from an event filter stops the event, hence the negation: a key that is not let
        // through never reaches the box.
        return !LetThrough(*key);
    }

  private:
    // Whether the box takes the key: one without Alt, Ctrl or Meta, one that types no printable
    // text, or one of the platform's editing shortcuts.
    static bool LetThrough(const QKeyEvent& key) {
        constexpr Qt::KeyboardModifiers kCommand =
            Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
        // Shift is not among the command keys, so Shift+A passes like a plain 7. Alt+A with the
        // text "a" goes on to the list below. The emptiness check must precede at(0), which needs
        // at least one character.
        if (!(key.modifiers() & kCommand) || key.text().isEmpty() || !key.text().at(0).isPrint()) {
            return true;
        }
        // Matters where an editing shortcut arrives with printable text; matches() compares the
        // key with the running platform's own bindings.
        static constexpr QKeySequence::StandardKey kEditing[] = {QKeySequence::Undo,
                                                                 QKeySequence::Redo,
                                                                 QKeySequence::Cut,
                                                                 QKeySequence::Copy,
                                                                 QKeySequence::Paste,
                                                                 QKeySequence::SelectAll,
                                                                 QKeySequence::Delete,
                                                                 QKeySequence::Backspace,
                                                                 QKeySequence::DeleteStartOfWord,
                                                                 QKeySequence::DeleteEndOfWord,
                                                                 QKeySequence::DeleteEndOfLine,
                                                                 QKeySequence::MoveToNextWord,
                                                                 QKeySequence::MoveToPreviousWord,
                                                                 QKeySequence::MoveToStartOfLine,
                                                                 QKeySequence::MoveToEndOfLine,
                                                                 QKeySequence::SelectNextWord,
                                                                 QKeySequence::SelectPreviousWord,
                                                                 QKeySequence::SelectStartOfLine,
                                                                 QKeySequence::SelectEndOfLine,
                                                                 QKeySequence::Deselect};
        for (const QKeySequence::StandardKey editing : kEditing) {
            if (key.matches(editing)) {
                return true;
            }
        }
        return false;
    }
};

// See PaintLowLineSolid.
class SolidLowLine : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Replaces the label's whole painting with one bar, so the label's text should be nothing but
    // low lines: any other character would not be seen.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto* label = static_cast<QLabel*>(watched);
        const QFontMetrics metrics(label->font());
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("＿"));
        const QRect area = label->contentsRect();
        // The ink rectangle is relative to the baseline, which lies one ascent below the top of
        // the text. With the area's top at 0, an ascent of 20 and ink starting at 2, the bar
        // starts at 22. This relies on top-aligned text, as Label() sets.
        const int top = area.top() + metrics.ascent() + ink.top();
        // As long as the text, but cut at the label's edge: four characters 24 wide in a label of
        // 60 give 60, not 96.
        const int width = qMin(area.width(), metrics.horizontalAdvance(label->text()));
        QPainter painter(label);
        // At least one pixel high, so the line does not vanish at a small font size.
        painter.fillRect(area.left(), top, width, qMax(1, ink.height()),
                         label->palette().color(QPalette::WindowText));
        return true;
    }
};

}  // namespace

void PaintLowLineSolid(QLabel* label) {
    // One filter serves every label, which works because it keeps no state of its own. It is made
    // at the first call with the application as parent, so the application object must exist by
    // then.
    static SolidLowLine* const painter = new SolidLowLine(qApp);
    label->installEventFilter(painter);
}

void TypeOnlyPlainKeys(QLineEdit* box) {
    // Shared by all boxes in the same way as the painter in PaintLowLineSolid(), and with the same
    // need for an application object.
    static PlainKeysOnly* const filter = new PlainKeysOnly(qApp);
    box->installEventFilter(filter);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QFrame* Bevel(QWidget* parent, const QRect& geometry) {
    auto* bevel = new EtchedBevel(parent);
    bevel->setGeometry(geometry);
    // The bevel spans the area it frames, so clicks have to pass through it to whatever lies
    // beneath.
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel->setFocusPolicy(Qt::NoFocus);
    // Goes below the siblings that exist now, so controls created before the frame are not covered
    // by it.
    bevel->lower();
    return bevel;
}

namespace {

// The start glyph's normal and disabled frames, also at twice the size for a scaled screen.
QIcon StartGlyphIcon() {
    // Built once, at the first call, and shared by later buttons. Pixmaps need the application
    // object, so this cannot be a namespace-level constant.
    static const QIcon icon = [] {
        QIcon result;
        for (const QImage* glyph : {&pictures::StartGlyph(), &pictures::StartGlyphAt2x()}) {
            const QImage keyed = KeyOutBottomLeft(*glyph);
            // A glyph that yields no image is left out; without either size the button shows its
            // caption alone.
            if (keyed.isNull()) {
                continue;
            }
            // The picture is a strip of two square frames, normal then disabled, so its height is
            // also the frame width: a strip of 36 x 18 is cut at x = 0 and x = 18.
            const int side = keyed.height();
            result.addPixmap(QPixmap::fromImage(keyed.copy(0, 0, side, side)), QIcon::Normal);
            result.addPixmap(QPixmap::fromImage(keyed.copy(side, 0, side, side)), QIcon::Disabled);
        }
        return result;
    }();
    return icon;
}

}  // namespace

QPushButton* StartButton(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(StartGlyphIcon(), caption, parent);
    // In logical pixels: a screen at twice the scale asks for 36 device pixels. QIcon does not
    // enlarge a pixmap, which is why the larger glyph is added too.
    button->setIconSize(QSize(18, 18));
    button->setGeometry(geometry);
    // Enter in the main window starts an exercise: the default ring shows which.
    button->setDefault(true);
    style::SetFont(button, 16);
    return button;
}

}  // namespace controls
