// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "style.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOption>
#include <QWidget>
#include <utility>

#include "accessibility.h"
#include "modal.h"
#include "pictures.h"
#include "platform.h"

namespace style {
namespace {

// Fusion, changed where a child meets it; see SetupApplication().
class ChildStyle : public QProxyStyle {
  public:
    ChildStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return kRadioIndicator;
            case PM_RadioButtonLabelSpacing:
                return 6;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        // A child aims at the word, or beside it: the whole item takes the click.
        if (element == SE_RadioButtonClickRect) {
            return option->rect;
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            case PE_IndicatorRadioButton:
                DrawRadioIndicator(option, painter);
                return;
            case PE_FrameGroupBox:
                if (DrawGroupBoxFrame(option, painter, widget)) {
                    return;
                }
                break;
            case PE_FrameFocusRect:
                // Buttons ring themselves (drawControl); everything else is ringed around the
                // rectangle given, the text of a radio item.
                if (qobject_cast<const QPushButton*>(widget) == nullptr) {
                    DrawRing(painter, QRectF(option->rect).adjusted(-1, -1, 1, 1), 2.0, 3.0);
                }
                return;
            default:
                break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButtonBevel) {
            return;
        }
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button == nullptr) {
            return;
        }
        const QRectF box = QRectF(button->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (button->features & QStyleOptionButton::DefaultButton) {
            DrawRing(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 3.0, kChoice);
        }
        if (button->state & State_HasFocus) {
            DrawRing(painter, box.adjusted(2.5, 2.5, -2.5, -2.5), 3.0, 2.0);
        }
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_DialogCloseButton) {
            static const QIcon close = [] {
                QIcon result;
                result.addPixmap(QPixmap::fromImage(pictures::CloseGlyph()));
                result.addPixmap(QPixmap::fromImage(pictures::CloseGlyphAt2x()));
                return result;
            }();
            return close;
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }

  private:
    static void DrawRing(QPainter* painter, const QRectF& rect, qreal width, qreal radius,
                         const QColor& colour = kFocusRing) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(colour, width));
        const qreal inset = width / 2;
        painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
        painter->restore();
    }

    // The frame of a group box without a title or a check box (every radio group's), as Fusion
    // draws it: its own picture, stretched by its 6-pixel borders. Fusion reads that picture by
    // its file name, and Qt then asks every image format plugin whether it reads PNG, which loads
    // them all (GIF, ICO and JPEG, with the JPEG library) at the main window's first paint. Read
    // here as the PNG it is, it loads none. Returns false where Fusion draws the frame itself.
    static bool DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) {
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        if (box == nullptr || box->isCheckable() || !box->title().isEmpty()) {
            return false;
        }
        static const QPixmap picture = [] {
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"),
                "png");
            reader.setAutoDetectImageFormat(false);
            return QPixmap::fromImage(reader.read());
        }();
        if (picture.isNull()) {
            return false;
        }
        QRect frame = option->rect;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Before Qt 6.8, Fusion leaves its top margin out of the rectangle it is given.
        frame.setTop(frame.top() + 3);
#endif
        qDrawBorderPixmap(painter, frame, QMargins(6, 6, 6, 6), picture);
        return true;
    }

    // A white disc in a grey ring; the selected item's ring and a large dot in the choice blue.
    static void DrawRadioIndicator(const QStyleOption* option, QPainter* painter) {
        const bool on = option->state & State_On;
        const bool enabled = option->state & State_Enabled;
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        const qreal side = qMin(box.width(), box.height());
        const QRectF disc(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        const QColor mark = enabled ? kChoice : kFrameShadow;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(on ? mark : QColor(96, 96, 96), on ? 2.0 : 1.5));
        painter->setBrush(kWhite);
        painter->drawEllipse(disc);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            const qreal dot = side * 0.5;
            painter->drawEllipse(
                QRectF(disc.center().x() - dot / 2, disc.center().y() - dot / 2, dot, dot));
        }
        painter->restore();
    }
};

// The design family's name where Windows does not give the Japanese one.
const QString kFontFamilyLatin = QStringLiteral("MS PGothic");

// Proportional Japanese Gothics, best first, for where the design family is missing. fontconfig's
// own fallback for Japanese text is usually a fixed-pitch face, which spreads the kana far apart.
// The program's own font has the whole IPAPGothic's glyphs for its texts, and only those.
const QStringList kSubstitutes = {kFontFamilyLatin,
                                  QStringLiteral("IPAPGothic"),
                                  kOwnFontFamily,
                                  QStringLiteral("VL PGothic"),
                                  QStringLiteral("TakaoPGothic"),
                                  QStringLiteral("IPAexGothic"),
                                  QStringLiteral("Noto Sans CJK JP")};

// The family every font of the program names: the design family where it is installed, else the
// first of its substitutes that is; where none is, the design family itself. A font that names a
// missing family has Qt search fontconfig's fallbacks for it, sorting every installed font, for
// each size and script before it settles on a face: at start that search took a fifth of the
// work before the main window's first frame. Named directly, the face is found at once. Read
// once, at the first font made, so the fonts that come with the program are added before.
const QString& InstalledFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        QStringList wanted = kSubstitutes;
        wanted.prepend(kFontFamily);
        for (const QString& candidate : std::as_const(wanted)) {
            for (const QString& name : installed) {
                if (name.compare(candidate, Qt::CaseInsensitive) == 0) {
                    return name;
                }
            }
        }
        return kFontFamily;
    }();
    return family;
}

}  // namespace

int LoadOwnFonts(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || QFontDatabase::hasFamily(kFontFamily) ||
        QFontDatabase::hasFamily(kFontFamilyLatin)) {
        return 0;
    }
    int added = 0;
    // The suffixes are compared here rather than given to the listing as name filters: those are
    // matched as regular expressions, which a browser page runs without a JIT compiler, and that
    // took tens of milliseconds of the page's start.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
            !name.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive)) {
            continue;
        }
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) != -1) {
            ++added;
        }
    }
    return added;
}

void SetupApplication(QApplication& app) {
    app.setStyle(new ChildStyle);
    app.setPalette(app.style()->standardPalette());
    // Where anything still names the design family (a font made by Qt itself), the same
    // Gothics stand in for it.
    QFont::insertSubstitutions(kFontFamily, kSubstitutes);
#ifdef Q_OS_WIN
    LoadOwnFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
#endif
    LoadOwnFonts(kEmbeddedFontFolder);
    app.setFont(Font(12));
    // A steady text cursor: easy for a child to find, and an open window stays asleep between the
    // practice clock's ticks instead of waking twice a second to blink it.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // Lets desktops match the windows to the installed entry and its icon; the id comes from the
    // build, which names the installed files by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(FUWARIKO_APP_ID));
    accessibility::Install();
    modal::KeepActivationOnModalWindows(app);
}

void SetProgramIcon(QApplication& app) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(pictures::ProgramIconOfSize(size)));
    }
    app.setWindowIcon(icon);
}

QFont Font(int pixelHeight) {
    QFont font(InstalledFamily());
    font.setPixelSize(pixelHeight);
    return font;
}

void SetFont(QWidget* widget, int pixelHeight) {
    widget->setFont(Font(pixelHeight));
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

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

}  // namespace

void SetupFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight) {
    new CentreOnFirstShow(window);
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

QString TitleFromProgramPath(const QString& programPath) {
    const QString stem = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
    return TitleFromProgramPath(platform::ProgramPath());
}

}  // namespace style
