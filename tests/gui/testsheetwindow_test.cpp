// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test sheet window, opened through the main window's test start button as a child does.
//
// The random source reads a fixed clock, so the rows are known in advance. Worked out by hand from
//   seed <- seed * 134775813 + 1 (mod 2^32),  result = floor(seed * 9 / 2^32),  operand = result +
//   1
// at level 2 ("ふつう", limit 9):
//   clock 1036: seeds 2188788797 (4.59 -> 5), 2439432498 (5.11 -> 6), 2958013947 (6.20 -> 7),
//               322697704 (0.68 -> 1), 1548190089 (3.24 -> 4), 7875502 (0.02 -> 1), ...
//               rows 5+6, 7+1, 4+1, 7+2, 7+4, 1+7, 1+6, 1+7, 7+7, 9+4,
//                    5+2, 6+1, 1+7, 2+2, 5+3, 9+4, 7+3, 8+6, 2+1, 8+2
//   clock 7:    seeds 943430692 (1.98 -> 2), 3603733685 (7.55 -> 8), 1081369482 (2.27 -> 3),
//               2984843699 (6.25 -> 7): rows 2+8, 3+7, ...
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "guitest.h"
#include "look/pictures.h"
#include "look/style.h"
#include "places.h"
#include "random.h"
#include "relations.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/testsheetwindow.h"

namespace {

const QString kWindow = QStringLiteral("Form3");

// The score's two underlines lie over each other and over the foot of the score's box, by design:
// the double line is drawn close under the score.
const QList<relations::Overlap> kUnderlines = {
    {QStringLiteral("Label1"), QStringLiteral("Label5")},
    {QStringLiteral("Label5"), QStringLiteral("Label2")}};

constexpr std::uint64_t kClock1036 = 1036;
constexpr std::uint64_t kClock7 = 7;

// The sums of the sheet drawn at level 2 from clock 1036, rows 1 to 20.
constexpr int kSums1036[20] = {11, 8, 5, 9, 11, 8, 7, 8, 14, 13, 7, 7, 8, 4, 8, 13, 10, 14, 3, 10};

std::uint64_t g_clock = kClock1036;

QSet<int> VisibleMarks() {
    QSet<int> rows;
    for (int i = 0; i < TestSheetWindow::kRows; ++i) {
        if (guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", i)
                ->isVisible()) {
            rows.insert(i + 1);
        }
    }
    return rows;
}

QStringList Answers() {
    QStringList texts;
    for (QLineEdit* box :
         guitest::FindRow<QLineEdit>(program::TestSheetWindow(), "an", TestSheetWindow::kRows)) {
        texts << box->text();
    }
    return texts;
}

}  // namespace

class TestSheetWindowTest : public QObject {
    Q_OBJECT

  private:
    // Opens the test from the main window at the level item given, with the clock reading `clock`.
    void openTest(int levelItem, std::uint64_t clock) {
        g_clock = clock;
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), levelItem);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3"),
                          Qt::LeftButton);
        QVERIFY(program::TestSheetWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(program::TestSheetWindow()));
    }

    void answer(int row, const QString& text) {
        QLineEdit* box = guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", row - 1);
        box->selectAll();
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }

    void score() {
        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
    }

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock([] { return g_clock; });
    }

    void init() {
        guitest::FreshProgram();
        program::TestSheetWindow()->close();
        guitest::Activate(program::MainWindow());
        openTest(1, kClock1036);
    }

    void cleanup() {
        program::TestSheetWindow()->showNormal();
        program::TestSheetWindow()->close();
    }

    void cleanupTestCase() { guitest::SetClock({}); }

    void windowProperties() {
        QCOMPARE(program::TestSheetWindow()->windowTitle(), QStringLiteral("Form3"));
        QCOMPARE(program::TestSheetWindow()->size(), places::ClientSize(kWindow));
        QCOMPARE(program::TestSheetWindow()->minimumSize(),
                 program::TestSheetWindow()->maximumSize());
        QVERIFY(program::TestSheetWindow()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!program::TestSheetWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(program::TestSheetWindow()->font().pixelSize(), 12);
        QCOMPARE(QApplication::activeModalWidget(), program::TestSheetWindow());
    }

    // Every control at its fixed place, in its parent: the window's own and every element of
    // every row of the sheet.
    void fixedPlaces_data() { places::AddRows(kWindow); }

    void fixedPlaces() {
        QFETCH(QString, name);
        places::Check(program::TestSheetWindow(), places::Of(kWindow, name));
    }

    void controlsOnTheWindow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontPixels");
        const QString underline = QStringLiteral("＿＿＿＿＿＿＿＿");
        QTest::newRow("Panel1") << QString() << 12;
        QTest::newRow("Label1") << QString() << 48;
        QTest::newRow("Label5") << underline << 13;
        QTest::newRow("Label2") << underline << 13;
        QTest::newRow("Panel3") << QStringLiteral("さいてん") << 16;
        QTest::newRow("Panel2") << QStringLiteral("閉じる") << 16;
    }

    // Found by their design names.
    void controlsOnTheWindow() {
        QWidget* control =
            guitest::Find(program::TestSheetWindow(), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        QFETCH(QString, text);
        QFETCH(int, fontPixels);
        QCOMPARE(control->font().pixelSize(), fontPixels);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->palette().color(QPalette::WindowText), style::kRed);
        } else if (auto* button = qobject_cast<PanelButton*>(control)) {
            QCOMPARE(button->caption(), text);
        }
    }

    // Catches a sheet that inherits the window's button-face ground instead of being white paper.
    void sheetIsWhite() {
        const QImage shot =
            program::TestSheetWindow()
                ->grab(guitest::Find<QFrame>(program::TestSheetWindow(), "Panel1")->geometry())
                .toImage();
        QCOMPARE(QColor(shot.pixel(6, 6)), style::kWhite);
        QCOMPARE(QColor(shot.pixel(280, 200)), style::kWhite);
        QCOMPARE(QColor(shot.pixel(570, 450)), style::kWhite);
    }

    // Every element of every row found by its name, with its picture, font and text; their
    // places in fixedPlaces.
    void rowsOnTheSheet() {
        const auto checkLabel = [](QLabel* label, const QString& text) {
            QCOMPARE(label->font().pixelSize(), 29);
            if (!text.isEmpty()) {
                QCOMPARE(label->text(), text);
            }
        };
        for (int i = 0; i < TestSheetWindow::kRows; ++i) {
            const QString row = QString::number(i + 1);
            QCOMPARE(guitest::Find(program::TestSheetWindow(), QStringLiteral("Image") + row),
                     guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", i));
            QCOMPARE(guitest::Find(program::TestSheetWindow(), QStringLiteral("plusSign") + row),
                     guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "plusSign", i));
            QCOMPARE(guitest::Find(program::TestSheetWindow(), QStringLiteral("equalsSign") + row),
                     guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "equalsSign", i));
            QCOMPARE(guitest::FindIndexed<PictureControl>(program::TestSheetWindow(), "Image", i)
                         ->picture(),
                     KeyOutBottomLeft(pictures::CorrectMark()));
            QCOMPARE(guitest::Find(program::TestSheetWindow(), QStringLiteral("lbm") + row),
                     guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", i));
            checkLabel(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", i),
                       QString());
            checkLabel(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "plusSign", i),
                       QStringLiteral("+"));
            QCOMPARE(guitest::Find(program::TestSheetWindow(), QStringLiteral("lbn") + row),
                     guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", i));
            checkLabel(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", i),
                       QString());
            checkLabel(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "equalsSign", i),
                       QStringLiteral("="));
            QLineEdit* box = guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", i);
            QCOMPARE(guitest::Find(program::TestSheetWindow(), QStringLiteral("an") + row), box);
            QCOMPARE(box->maxLength(), 3);
            QCOMPARE(box->font().pixelSize(), 29);
        }
    }

    // A fresh sheet as a child sees it, one-digit and two-digit numbers: every control inside
    // the window, apart from its neighbours or holding them, every caption whole (scored sheets
    // in scoresAreWrittenWithoutLeadingZeros).
    void arrangement_data() {
        QTest::addColumn<int>("levelItem");
        QTest::newRow("ふつう") << 1;
        QTest::newRow("ちょーむずかしい") << 3;
    }

    void arrangement() {
        QFETCH(int, levelItem);
        program::TestSheetWindow()->close();
        openTest(levelItem, kClock1036);
        relations::Check(program::TestSheetWindow(), kUnderlines);
    }

    // Catches digits too wide for the 49-pixel box: with the cursor after the third digit the
    // box would scroll the first one out of sight.
    void answerBoxShowsThreeDigits() {
        QLineEdit* box = guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 4);
        box->setText(QStringLiteral("888"));
        box->setCursorPosition(0);
        const QImage atStart = box->grab().toImage();
        box->setCursorPosition(3);
        const QImage atEnd = box->grab().toImage();
        QCOMPARE(atEnd, atStart);
        // And the digits are really drawn: dark pixels in the right third of the box.
        bool inkOnTheRight = false;
        for (int x = 33; x < 46; ++x) {
            for (int y = 5; y < 32; ++y) {
                inkOnTheRight = inkOnTheRight || QColor(atEnd.pixel(x, y)).lightness() < 100;
            }
        }
        QVERIFY(inkOnTheRight);
    }

    // The rows are the hand-worked draws from the clock, first numbers then second numbers,
    // at the level chosen in the main window.
    void showingFillsTheSheetAtTheChosenLevel() {
        const QStringList first = {"5", "7", "4", "7", "7"};
        const QStringList second = {"6", "1", "1", "2", "4"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", i)->text(),
                     first.at(i));
            QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", i)->text(),
                     second.at(i));
        }
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 19)->text(),
                 QStringLiteral("8"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 19)->text(),
                 QStringLiteral("2"));
        QCOMPARE(guitest::ProgramChoices().level, 2);

        // "ちょーむずかしい", same clock: limit 49. Seeds 2188788797 -> 24.97 -> 25,
        // 2439432498 -> 27.83 -> 28.
        program::TestSheetWindow()->close();
        openTest(3, kClock1036);
        QCOMPARE(guitest::ProgramChoices().level, 4);
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 0)->text(),
                 QStringLiteral("25"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 0)->text(),
                 QStringLiteral("28"));
    }

    void showingStartsUnscoredWithTheFocusInTheFirstBox() {
        QCOMPARE(QApplication::focusWidget(),
                 guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0));
        QCOMPARE(VisibleMarks(), QSet<int>());
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(), QString());
        QVERIFY(!guitest::Find<QLabel>(program::TestSheetWindow(), "Label5")->isVisible());
        QVERIFY(!guitest::Find<QLabel>(program::TestSheetWindow(), "Label2")->isVisible());
        QCOMPARE(Answers(), QStringList(20, QString()));
    }

    // Enter moves on box by box, from the bottom of the left column to the top of the right one,
    // and stops in the last box; every other key is typed into the box as usual.
    void enterMovesToTheNextBox() {
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_1);
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_2);
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->text(),
                 QStringLiteral("12"));
        // an2 … an20 in turn; the tenth Enter goes from an10 to an11 at the top right. Both Enter
        // keys count: the main keyboard's and the keypad's.
        for (int i = 1; i < TestSheetWindow::kRows; ++i) {
            guitest::TypeKey(program::TestSheetWindow(),
                             i % 2 == 0 ? Qt::Key_Enter : Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(),
                     guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", i));
        }
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(),
                 guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 19));
        for (Qt::Key key : {Qt::Key_9, Qt::Key_8, Qt::Key_7, Qt::Key_6}) {
            guitest::TypeKey(program::TestSheetWindow(), key);
        }
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 19)->text(),
                 QStringLiteral("987"));  // at most three characters
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->text(),
                 QStringLiteral("12"));
        QVERIFY(program::TestSheetWindow()->isVisible());
    }

    void tabGoesThroughTheBoxesInOrder() {
        for (int i = 1; i <= TestSheetWindow::kRows; ++i) {
            guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(),
                     guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an",
                                                     i % TestSheetWindow::kRows));
        }
    }

    // A child pressing Escape must not lose the sheet.
    void escapeDoesNotClose() {
        answer(1, QStringLiteral("11"));
        guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->setFocus();
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(program::TestSheetWindow()->isVisible());
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->text(),
                 QStringLiteral("11"));
    }

    void scoringMarksTheRightRowsOnly() {
        answer(1, QStringLiteral("12"));   // 5 + 6: wrong
        answer(2, QStringLiteral("8"));    // right
        answer(3, QStringLiteral("5"));    // right
        answer(9, QStringLiteral("$E"));   // 14 in hexadecimal: right
        answer(13, QStringLiteral("8"));   // right
        answer(19, QStringLiteral("-3"));  // 2 + 1: wrong
        answer(20, QStringLiteral("10"));  // right
        answer(14, QStringLiteral("4 "));  // a trailing blank does not convert: wrong
        score();
        QCOMPARE(VisibleMarks(), (QSet<int>{2, 3, 9, 13, 20}));
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("25"));
        QVERIFY(guitest::Find<QLabel>(program::TestSheetWindow(), "Label5")->isVisible());
        QVERIFY(guitest::Find<QLabel>(program::TestSheetWindow(), "Label2")->isVisible());
    }

    void untouchedSheetScoresZero() {
        score();
        QCOMPARE(VisibleMarks(), QSet<int>());
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("0"));
        QVERIFY(guitest::Find<QLabel>(program::TestSheetWindow(), "Label5")->isVisible());
    }

    void scoresAreWrittenWithoutLeadingZeros_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "5";
        QTest::newRow("seven") << 7 << "35";
        QTest::newRow("all") << 20 << "100";
    }

    void scoresAreWrittenWithoutLeadingZeros() {
        QFETCH(int, right);
        QFETCH(QString, text);
        for (int row = 1; row <= right; ++row) {
            answer(row, QString::number(kSums1036[row - 1]));
        }
        score();
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(), text);
        QCOMPARE(VisibleMarks().size(), right);
        // The score is shown whole, "100" included, and the sheet with it.
        relations::Check(program::TestSheetWindow(), kUnderlines);
    }

    // Catches a faint or single underline: two solid red lines, 8 pixels apart, under the score.
    void doubleUnderlineIsTwoRedLines() {
        answer(1, QStringLiteral("11"));
        score();
        const QRect area =
            guitest::Find(program::TestSheetWindow(), QStringLiteral("Label1"))
                ->geometry()
                .united(
                    guitest::Find(program::TestSheetWindow(), QStringLiteral("Label5"))->geometry())
                .united(guitest::Find(program::TestSheetWindow(), QStringLiteral("Label2"))
                            ->geometry());
        const QImage shot = program::TestSheetWindow()->grab(area).toImage();
        QList<int> lines;
        int lowestDigitRow = -1;
        for (int y = 0; y < shot.height(); ++y) {
            int red = 0;
            for (int x = 0; x < shot.width(); ++x) {
                red += QColor(shot.pixel(x, y)) == style::kRed ? 1 : 0;
            }
            if (red >= 100) {
                lines << y;
            } else if (red > 0 && lines.isEmpty()) {
                lowestDigitRow = y;
            }
        }
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1) - lines.at(0), 8);
        QVERIFY(lowestDigitRow >= 0);
        QVERIFY(lowestDigitRow < lines.at(0) - 1);  // a gap between the score and its lines
    }

    // After scoring, typing changes nothing until "さいてん" is pressed again; then a corrected
    // row gains its mark and a row made wrong loses it.
    void rescoringAfterCorrections() {
        answer(1, QStringLiteral("12"));
        answer(2, QStringLiteral("8"));
        score();
        QCOMPARE(VisibleMarks(), QSet<int>{2});
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("5"));

        answer(1, QStringLiteral("11"));
        QCOMPARE(VisibleMarks(), QSet<int>{2});
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("5"));
        score();
        QCOMPARE(VisibleMarks(), (QSet<int>{1, 2}));
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("10"));

        answer(2, QStringLiteral("9"));
        score();
        QCOMPARE(VisibleMarks(), QSet<int>{1});
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("5"));
        QVERIFY(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 1)->isEnabled());
    }

    void closeButtonClosesAndReopeningGivesAFreshSheet() {
        answer(1, QStringLiteral("11"));
        answer(2, QStringLiteral("8"));
        score();
        QCOMPARE(VisibleMarks(), (QSet<int>{1, 2}));

        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel2"),
                          Qt::LeftButton);
        QVERIFY(!program::TestSheetWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // the main window is usable again

        openTest(1, kClock7);
        QCOMPARE(VisibleMarks(), QSet<int>());
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(), QString());
        QVERIFY(!guitest::Find<QLabel>(program::TestSheetWindow(), "Label5")->isVisible());
        QVERIFY(!guitest::Find<QLabel>(program::TestSheetWindow(), "Label2")->isVisible());
        QCOMPARE(Answers(), QStringList(20, QString()));
        QCOMPARE(QApplication::focusWidget(),
                 guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 0)->text(),
                 QStringLiteral("2"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 0)->text(),
                 QStringLiteral("8"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 1)->text(),
                 QStringLiteral("3"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 1)->text(),
                 QStringLiteral("7"));
    }

    // The title bar's close button: the window system asks the window to close.
    void titleBarCloseAlsoEndsTheTest() {
        answer(1, QStringLiteral("11"));
        QVERIFY(program::TestSheetWindow()->windowHandle()->close());
        QVERIFY(!program::TestSheetWindow()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Minimising and restoring is not a new showing: the sheet, the answers, the marks and the
    // score all stay.
    void minimiseAndRestoreKeepTheSheet() {
        answer(1, QStringLiteral("11"));
        answer(5, QStringLiteral("3"));
        score();
        g_clock = kClock7;  // a refill would now draw other numbers
        program::TestSheetWindow()->showMinimized();
        QApplication::processEvents();
        QVERIFY(program::TestSheetWindow()->isMinimized());
        program::TestSheetWindow()->showNormal();
        QApplication::processEvents();
        QVERIFY(!program::TestSheetWindow()->isMinimized());
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", 0)->text(),
                 QStringLiteral("5"));
        QCOMPARE(guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", 0)->text(),
                 QStringLiteral("6"));
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->text(),
                 QStringLiteral("11"));
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 4)->text(),
                 QStringLiteral("3"));
        QCOMPARE(VisibleMarks(), QSet<int>{1});
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("5"));
        QVERIFY(guitest::Find<QLabel>(program::TestSheetWindow(), "Label5")->isVisible());
    }
};

QTEST_MAIN(TestSheetWindowTest)
#include "testsheetwindow_test.moc"
