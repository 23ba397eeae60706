// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A second yardstick for start-up: a Qt Widgets program that shows one window of the main window's
// size holding one label, the program's title in a 48-pixel Japanese Gothic, so that loading a
// Japanese font and laying out Japanese text count as they do in the program.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("ふわりこ計算練習"));
    QString family = QStringLiteral("IPAPGothic");
#ifdef Q_OS_WASM
    // In a browser the Gothic comes embedded, as the program's does.
    const QDir fonts(QStringLiteral(":/fuwariko/fonts"));
    for (const QString& name : fonts.entryList(QDir::Files)) {
        const QStringList loaded = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(fonts.filePath(name)));
        if (!loaded.isEmpty()) {
            family = loaded.first();
        }
    }
#endif
    QFont font(family);
    font.setPixelSize(48);
    window.setFont(font);
    window.setAlignment(Qt::AlignCenter);
    window.setWindowTitle(QStringLiteral("one_label_window"));
    window.setFixedSize(742, 515);
#ifdef Q_OS_WASM
    window.showNormal();  // as the program's windows: not filling the page
#else
    window.show();
#endif
    return app.exec();
}
