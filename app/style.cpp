#include "style.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QWidget>

#include "accessibility.h"
#include "pictures.h"

namespace style {

void SetupApplication(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(app.style()->standardPalette());
    // Proportional Japanese Gothics, best first. fontconfig's own fallback for Japanese text is
    // usually a fixed-pitch face, which spreads the kana far apart.
    QFont::insertSubstitutions(kFontFamily,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                                QStringLiteral("Noto Sans CJK JP")});
    app.setFont(Font(12));
    // A steady text cursor: easy for a child to find, and an open window stays asleep between the
    // practice clock's ticks instead of waking twice a second to blink it.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // Lets desktops match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.fuwariko.Fuwariko"));
    accessibility::Install();
    app.setWindowIcon(QIcon(QPixmap::fromImage(pictures::ProgramIcon())));
}

QFont Font(int pixelHeight) {
    QFont font(kFontFamily);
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
    return TitleFromProgramPath(QCoreApplication::applicationFilePath());
}

}  // namespace style
