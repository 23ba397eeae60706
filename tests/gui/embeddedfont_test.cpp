// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program with its own font built in, as the web's build has it, where the system has no
// Japanese font (the test runs with a fontconfig configuration that shows one Latin font alone):
// the program's start must load the font from the program's resources, and the windows must find
// it through the design font's substitutes, not the Latin font, and draw every text in it.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "guitest.h"
#include "look/fonts.h"

namespace {

// Every label and button of the window whose font does not resolve to the program's own font, or
// which has a character that font lacks.
QStringList NotInTheOwnFont(QWidget* window) {
    QStringList wrong;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
        } else {
            continue;
        }
        const QString name = widget->objectName().isEmpty() ? text : widget->objectName();
        const QString family = QFontInfo(widget->font()).family();
        if (family != style::kOwnFontFamily) {
            wrong << QStringLiteral("%1 in %2").arg(name, family);
        }
        const QFontMetrics metrics(widget->font());
        for (const char32_t c : text.toUcs4()) {
            if (!metrics.inFontUcs4(c)) {
                wrong << QStringLiteral("%1: U+%2").arg(name).arg(uint(c), 4, 16, QLatin1Char('0'));
            }
        }
    }
    return wrong;
}

}  // namespace

class EmbeddedFontTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The system this test is about: no Japanese font, and a Latin one that would stand in
        // for the design font if the program's own were not among its substitutes.
        QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).isEmpty(),
                 qPrintable(QFontDatabase::families(QFontDatabase::Japanese).join(", ")));
        QVERIFY(!QFontDatabase::families(QFontDatabase::Latin).isEmpty());
        guitest::SetUpApplication();
    }

    void cleanupTestCase() { program::DestroyWindows(); }

    // Catches a start that does not look in the resources, a resource under another folder than
    // the one the start loads, and a renamed family missing from the design font's substitutes.
    void theStartLoadsTheBuiltInFont() {
        QVERIFY(QFontDatabase::families().contains(style::kOwnFontFamily));
        QCOMPARE(QFontInfo(style::Font(12)).family(), style::kOwnFontFamily);
    }

    void theWindowsDrawInIt() {
        guitest::FreshProgram();
        QStringList wrong = NotInTheOwnFont(program::MainWindow());
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        wrong << NotInTheOwnFont(program::PracticeWindow());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // The title is drawn: blue ink in its box on the window's grey.
        auto* title = guitest::Find<QLabel>(program::MainWindow(), "Label1");
        const QImage drawn = title->grab().toImage();
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                ink += pixel.blue() > 200 && pixel.red() < 100 ? 1 : 0;
            }
        }
        QVERIFY2(ink > 500, qPrintable(QString::number(ink)));
    }
};

QTEST_MAIN(EmbeddedFontTest)
#include "embeddedfont_test.moc"
