// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the program's start-up: its main window built the plain way. The same texts,
// fonts, sizes and positions as the program's main window, in stock Qt widgets drawn by the stock
// style, with no pictures: labels, sunken frames, group boxes of radio buttons (the items placed
// as the program places them) and push buttons, the keyboard focus on the repeat practice's
// start button. It has no behaviour beyond what the widgets do themselves.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {

// The Japanese Gothic the program's design font resolves to on Debian.
QFont Gothic(int pixels) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    return font;
}

void Label(QWidget* parent, const QString& text, const QRect& geometry, int pixels,
           const QColor& colour, bool title) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(Gothic(pixels));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    if (title) {
        // The section titles sit on their frames' top edges and hide the line behind them.
        label->setAutoFillBackground(true);
    }
}

void Frame(QWidget* parent, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(geometry);
    frame->lower();
}

// The items fill the left column first, inside the margins the program's radio groups keep.
void Group(QWidget* parent, const QStringList& items, int columns, const QRect& geometry) {
    auto* group = new QGroupBox(parent);
    group->setGeometry(geometry);
    group->setFont(Gothic(19));
    const int rows = (int(items.size()) + columns - 1) / columns;
    const int columnWidth = (geometry.width() - 6 - 3) / columns;
    const int rowHeight = (geometry.height() - 2 * 6) / rows;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), group);
        button->setGeometry(6 + i / rows * columnWidth, 6 + i % rows * rowHeight, columnWidth,
                            rowHeight);
        button->setChecked(i == 0);
    }
}

QPushButton* Button(QWidget* parent, const QString& caption, const QRect& geometry, bool start) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(Gothic(16));
    button->setDefault(start);
    return button;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setWindowTitle(QStringLiteral("MainForm"));
    window.setFixedSize(742, 515);
    window.setFont(Gothic(12));

    const QStringList levels = {QStringLiteral("かんたん"), QStringLiteral("ふつう"),
                                QStringLiteral("むずかしい"), QStringLiteral("ちょーむずかしい")};
    const QStringList targets = {QStringLiteral("３の練習"), QStringLiteral("４の練習"),
                                 QStringLiteral("５の練習"), QStringLiteral("６の練習"),
                                 QStringLiteral("７の練習"), QStringLiteral("８の練習"),
                                 QStringLiteral("９の練習"), QStringLiteral("１０の練習")};
    const QString start = QStringLiteral("スタート(&S)");
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);

    Label(&window, QStringLiteral("ふわりこ計算練習"), {159, 24, 375, 48}, 48, blue, false);

    Frame(&window, {135, 104, 473, 153});
    Group(&window, targets, 2, {167, 128, 281, 121});
    Button(&window, start, {477, 168, 113, 41}, true);

    Frame(&window, {32, 280, 329, 153});
    Group(&window, levels, 1, {48, 296, 169, 121});
    QPushButton* repeatStart = Button(&window, start, {232, 336, 113, 41}, true);

    Frame(&window, {392, 280, 329, 153});
    Group(&window, levels, 1, {408, 296, 169, 121});
    Button(&window, start, {592, 336, 113, 41}, true);

    Button(&window, QStringLiteral("閉じる(&C)"), {310, 448, 121, 41}, false);

    Label(&window, QStringLiteral("くみあわせ基本練習"), {114, 96, 162, 19}, 19, green, true);
    Label(&window, QStringLiteral("くりかえし練習"), {24, 272, 114, 19}, 19, green, true);
    Label(&window, QStringLiteral("テスト"), {384, 272, 46, 19}, 19, green, true);

    repeatStart->setFocus(Qt::OtherFocusReason);
    // In the centre of the screen, as the program places its windows.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.show();
    return app.exec();
}
