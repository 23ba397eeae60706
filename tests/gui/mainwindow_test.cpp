// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window driven through its real widgets.
#include <QFontInfo>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "guitest.h"
#include "look/fonts.h"
#include "look/style.h"
#include "places.h"
#include "relations.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

// Checks that the main window looks as designed and that starting an exercise by click, Enter or
// accelerator opens the right window and records the right choice. Controls are looked up by
// object name in the window from program::MainWindow(). A behaviour test chooses a radio item,
// triggers a start action, then reads the outcome from guitest::ProgramChoices() and from which
// exercise window is visible. The tests share these windows and choices, so init() resets them
// before each test, and a test must not rely on what an earlier one left behind.
class MainFormTest : public QObject {
    Q_OBJECT

  private:
    // The key under which places holds the main window's size and the places of its controls.
    static inline const QString kWindow = QStringLiteral("MainForm");

    // Reads the shared choices afresh at each call, so a test sees what the latest start action
    // wrote. The value is the chosen item's index plus one: item 2 gives level 3.
    std::int32_t level() const { return guitest::ProgramChoices().level; }

  private slots:
    void initTestCase() { guitest::SetUpApplication(); }

    // Qt Test runs this before each test function and again before each data row, so every row of
    // a data-driven test starts from the reset state.
    void init() {
        guitest::FreshProgram();
        // Gives the tests a known starting focus. It also means the shared window cannot show
        // where the focus lands by itself, which is why the start-up test builds its own window.
        guitest::Find<QPushButton>(program::MainWindow(), "StartButton")->setFocus();
    }

    // Runs after the last test, while the QApplication made by QTEST_MAIN still exists; widgets
    // must not outlive it.
    void cleanupTestCase() { program::DestroyWindows(); }

    void windowProperties() {
        QCOMPARE(program::MainWindow()->windowTitle(), QStringLiteral("MainForm"));
        // QWidget::size() leaves out the title bar and frame, so it is the client size that is
        // compared.
        QCOMPARE(program::MainWindow()->size(), places::ClientSize(kWindow));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(program::MainWindow()->minimumSize(), program::MainWindow()->maximumSize());
        const Qt::WindowFlags flags = program::MainWindow()->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // pixelSize() is -1 for a font set in points, so this also requires a size in pixels,
        // which does not change with the screen's resolution.
        QCOMPARE(program::MainWindow()->font().pixelSize(), 12);
        // Fusion under the program's own changes, on every desktop.
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        // The cast gives null for a style that is no proxy. QVERIFY leaves the function on
        // failure, so the next line never uses a null pointer.
        QVERIFY(proxy != nullptr);
        QCOMPARE(proxy->baseStyle()->name().toLower(), QStringLiteral("fusion"));
        QVERIFY(!program::MainWindow()->windowIcon().isNull());
    }

    // Catches the fault of falling back to fontconfig's default Japanese face, which is
    // fixed-pitch and spreads the kana apart. The program's own font (under Wine, where the
    // program loads it) is IPAPGothic's glyphs.
    void baseFontIsAProportionalJapaneseGothic() {
        // QFontInfo describes the font actually matched on this machine, whereas QFont::family()
        // would only repeat the family that was asked for.
        const QFontInfo info(guitest::Find<QLabel>(program::MainWindow(), "Label1")->font());
        QVERIFY2(info.family().contains(QStringLiteral("PGothic")) ||
                     info.family().contains(QStringLiteral("Noto Sans CJK")) ||
                     info.family() == style::kOwnFontFamily,
                 qPrintable(info.family()));
        QVERIFY(!info.fixedPitch());
    }

    // Makes one row for each place recorded for this window; fixedPlaces() fetches its "name"
    // column and looks the place up again by it.
    void fixedPlaces_data() { places::AddRows(kWindow); }

    // Every control at its fixed place, in its parent.
    void fixedPlaces() {
        QFETCH(QString, name);
        places::Check(program::MainWindow(), places::Of(kWindow, name));
    }

    // Each row's tag is the control's object name, which layout() uses to find it. The text column
    // is compared only for labels and push buttons, so the empty strings of the bevels and radio
    // groups are placeholders, not expectations.
    void layout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<QColor>("color");
        // A default-constructed QColor is invalid, which tells layout() to skip the colour check
        // for that row.
        const QColor none;
        // QPushButton::text() returns the text with its mnemonic marker, so the expected string
        // must keep the ampersand.
        const QString start = QStringLiteral("スタート(&S)");
        QTest::newRow("Label1") << QStringLiteral("ふわりこ計算練習") << 48 << style::kBlue;
        QTest::newRow("Label4") << QStringLiteral("くみあわせ基本練習") << 19 << style::kGreen;
        QTest::newRow("Bevel2") << QString() << 12 << none;
        QTest::newRow("rgRensyu") << QString() << 19 << none;
        QTest::newRow("BitBtn2") << start << 16 << none;
        QTest::newRow("Label3") << QStringLiteral("くりかえし練習") << 19 << style::kGreen;
        QTest::newRow("Bevel1") << QString() << 12 << none;
        QTest::newRow("rgNani") << QString() << 19 << none;
        QTest::newRow("StartButton") << start << 16 << none;
        QTest::newRow("Label2") << QStringLiteral("テスト") << 19 << style::kGreen;
        QTest::newRow("Bevel3") << QString() << 12 << none;
        QTest::newRow("rgsentaku") << QString() << 19 << none;
        QTest::newRow("BitBtn3") << start << 16 << none;
        QTest::newRow("BitBtn1") << QStringLiteral("閉じる(&C)") << 16 << none;
    }

    // Every control found by its design name, with its text, font and colour.
    void layout() {
        // The row's tag doubles as the object name, so renaming a row in layout_data() changes
        // which control is looked up.
        QWidget* control =
            guitest::Find(program::MainWindow(), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        QFETCH(QString, text);
        QFETCH(int, fontPixels);
        QFETCH(QColor, color);
        QCOMPARE(control->font().pixelSize(), fontPixels);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            QVERIFY(!button->icon().isNull());
        }
        if (color.isValid()) {
            QCOMPARE(control->palette().color(QPalette::WindowText), color);
        }
    }

    // Every control inside the window, apart from its neighbours or holding them, every caption
    // whole. Each section title sits on its frame's top edge, by design, and hides the line
    // behind it. Regression: in IPAPGothic at 19 pixels "ちょーむずかしい" needs 135 pixels
    // beside its indicator, and the level groups left it 127: the last "い" lost its right stroke.
    void arrangement() {
        // Each pair names a title and the frame it is allowed to overlap; a new section title
        // placed on a frame needs its own pair here.
        relations::Check(program::MainWindow(),
                         {{QStringLiteral("Label4"), QStringLiteral("Bevel2")},
                          {QStringLiteral("Label3"), QStringLiteral("Bevel1")},
                          {QStringLiteral("Label2"), QStringLiteral("Bevel3")}});
    }

    // In IPAPGothic "くりかえし練習" needs 116 pixels and "テスト" 48, two more than their design
    // boxes: a title left at its design width lost the edge of its last character.
    void sectionTitleCutOffInAWiderFont() {
        for (QLabel* title : {guitest::Find<QLabel>(program::MainWindow(), "Label4"),
                              guitest::Find<QLabel>(program::MainWindow(), "Label3"),
                              guitest::Find<QLabel>(program::MainWindow(), "Label2")}) {
            // Measures the text in the label's own font, so the limit follows whichever font was
            // matched: a title that needs 116 pixels fails at a width of 114.
            QVERIFY2(title->width() >= title->fontMetrics().horizontalAdvance(title->text()),
                     qPrintable(title->text()));
        }
        // In the IPAPGothic that dev.sh installs, at least one of them runs wider than its
        // design box, so the check above is not empty.
        const auto wider = [](const char* name) {
            return guitest::Find<QLabel>(program::MainWindow(), QString::fromLatin1(name))
                       ->width() > places::Of(kWindow, QString::fromLatin1(name)).geometry.width();
        };
        // One widened title is enough. With a font in which every title keeps its design width
        // this fails, so the test depends on the font installed.
        QVERIFY(wider("Label3") || wider("Label2") || wider("Label4"));
    }

    void radioGroupItems() {
        const QStringList levels = {QStringLiteral("かんたん"), QStringLiteral("ふつう"),
                                    QStringLiteral("むずかしい"),
                                    QStringLiteral("ちょーむずかしい")};
        for (RadioGroup* group : {guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"),
                                  guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku")}) {
            QCOMPARE(group->count(), 4);
            // The groups carry no title of their own; the section headings are separate labels.
            QCOMPARE(group->title(), QString());
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(group->button(i)->text(), levels.at(i));
            }
        }
        // Item i stands for the practice of i + 3: item 0 is the practice of 3 and item 7 that of
        // 10.
        RadioGroup* targets = guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu");
        QCOMPARE(targets->count(), 8);
        QCOMPARE(targets->button(0)->text(), QStringLiteral("３の練習"));
        QCOMPARE(targets->button(7)->text(), QStringLiteral("１０の練習"));
        // The left column holds "３の練習" to "６の練習", the right one the rest.
        for (int i = 0; i < 4; ++i) {
            // Items run down the columns, so i and i + 4 share a row: item 1 (4) stands level with
            // item 5 (8).
            const QRect left = targets->button(i)->geometry();
            const QRect right = targets->button(i + 4)->geometry();
            QCOMPARE(left.top(), right.top());
            QVERIFY(left.right() < right.left());
            if (i > 0) {
                QVERIFY(targets->button(i - 1)->geometry().bottom() < left.top());
            }
        }
    }

    void startsWithTheFirstItemsSelectedAndFocusOnTheRepeatStart() {
        // A fresh window, as the program shows it at start.
        Choices choices;
        // Declared after choices, so it is destroyed before them.
        MainWindow fresh(choices);
        QCOMPARE(guitest::Find<RadioGroup>(&fresh, "rgNani")->itemIndex(), 0);
        QCOMPARE(guitest::Find<RadioGroup>(&fresh, "rgRensyu")->itemIndex(), 0);
        QCOMPARE(guitest::Find<RadioGroup>(&fresh, "rgsentaku")->itemIndex(), 0);
        fresh.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus can only be compared after this wait.
        QVERIFY(QTest::qWaitForWindowActive(&fresh));
        QCOMPARE(QApplication::focusWidget(), guitest::Find<QPushButton>(&fresh, "StartButton"));
    }

    void tabOrder() {
        // The click leaves the focus on the chosen item; Tab goes once round from there.
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"), 5);
        // A radio group is a single Tab stop, at its selected item: button 0 in the two groups
        // left alone, button 5 in the one chosen above. Ending on button 5 shows that the chain
        // closes on itself.
        const QList<QWidget*> expected = {
            guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
            guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3"),
            guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku")->button(0),
            guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
            guitest::Find<RadioGroup>(program::MainWindow(), "rgNani")->button(0),
            guitest::Find<QPushButton>(program::MainWindow(), "BitBtn1"),
            guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu")->button(5)};
        for (QWidget* next : expected) {
            guitest::TypeKey(program::MainWindow(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Walks the two columns of four by index: 0 down to 1, right to 5, up to 4, left to 0, then up
    // to 7. Left and Right change the index by four, Up and Down by one.
    void arrowKeysMoveWithinARadioGroup() {
        RadioGroup* targets = guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu");
        targets->button(0)->setFocus();
        guitest::TypeKey(program::MainWindow(), Qt::Key_Down);
        QCOMPARE(targets->itemIndex(), 1);
        guitest::TypeKey(program::MainWindow(), Qt::Key_Right);  // same row, right column
        QCOMPARE(targets->itemIndex(), 5);
        QCOMPARE(QApplication::focusWidget(), targets->button(5));
        guitest::TypeKey(program::MainWindow(), Qt::Key_Up);
        QCOMPARE(targets->itemIndex(), 4);
        guitest::TypeKey(program::MainWindow(), Qt::Key_Left);
        QCOMPARE(targets->itemIndex(), 0);
        guitest::TypeKey(program::MainWindow(), Qt::Key_Up);  // wraps to the last item
        QCOMPARE(targets->itemIndex(), 7);
        // The other groups are untouched.
        QCOMPARE(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani")->itemIndex(), 0);
    }

    void enterPressesTheFocusedButton() {
        // Item 2 must give level 3; a level taken from rgNani, left at its first item, would be 1.
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), 2);
        guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3")->setFocus();
        guitest::TypeKey(program::MainWindow(), Qt::Key_Return);
        QVERIFY(program::TestSheetWindow()->isVisible());
        QVERIFY(!program::PracticeWindow()->isVisible());
        QCOMPARE(level(), 3);
        // The sheet is modal, so the main window takes no input until it is closed.
        QCOMPARE(QApplication::activeModalWidget(), program::TestSheetWindow());
    }

    void enterOnARadioGroupStartsTheRepeatPractice() {
        // The two level groups get different items so that the recorded level shows which one was
        // read: item 1 here gives 2, item 3 of rgsentaku would give 4.
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), 1);
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), 3);
        guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku")->button(3)->setFocus();
        // Key_Enter is the keypad's key; the main keyboard's is Key_Return, used in the test
        // above.
        guitest::TypeKey(program::MainWindow(), Qt::Key_Enter);
        QVERIFY(program::PracticeWindow()->isVisible());
        QVERIFY(!program::TestSheetWindow()->isVisible());
        QCOMPARE(level(), 2);  // from rgNani, not rgsentaku
        QCOMPARE(QApplication::activeModalWidget(), program::PracticeWindow());
    }

    // All three start buttons have S as their mnemonic, so this also checks that the shortcut goes
    // to StartButton even while BitBtn3, which has the same letter, holds the focus.
    void altSPressesTheRepeatStartWhereverTheFocusIs() {
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), 3);
        guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3")->setFocus();
        guitest::TypeKey(program::MainWindow(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(
            program::PracticeWindow()->isVisible());  // an accelerator animates its click first
        QVERIFY(!program::TestSheetWindow()->isVisible());
        QCOMPARE(level(), 4);
    }

    // A level is the item's index plus one, while a combination is recorded as the plain index. A
    // -1 marks the value that this start action must leave alone.
    void startActionsRecordTheChoice_data() {
        QTest::addColumn<int>("which");  // 0 repeat, 1 combination, 2 test
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("rensyuIndex");
        QTest::newRow("repeat かんたん") << 0 << 0 << 1 << -1;
        QTest::newRow("repeat ちょーむずかしい") << 0 << 3 << 4 << -1;
        QTest::newRow("combination ３の練習") << 1 << 0 << -1 << 0;
        QTest::newRow("combination １０の練習") << 1 << 7 << -1 << 7;
        QTest::newRow("test ふつう") << 2 << 1 << 2 << -1;
        QTest::newRow("test むずかしい") << 2 << 2 << 3 << -1;
    }

    void startActionsRecordTheChoice() {
        QFETCH(int, which);
        QFETCH(int, item);
        QFETCH(int, level);
        QFETCH(int, rensyuIndex);
        // No start action records -1, so a value still at -1 afterwards was not written. For the
        // combination row with item 7, level stays -1 and combinationIndex becomes 7.
        guitest::ProgramChoices().level = -1;
        guitest::ProgramChoices().combinationIndex = -1;
        // The three arrays run in parallel, indexed by "which", so their order must match the
        // numbering in the data function.
        RadioGroup* groups[] = {guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"),
                                guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"),
                                guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku")};
        QPushButton* buttons[] = {guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                                  guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                                  guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3")};
        // The repeat and combination exercises share the practice window, so visibility alone does
        // not tell them apart; the recorded values do.
        QWidget* windows[] = {program::PracticeWindow(), program::PracticeWindow(),
                              program::TestSheetWindow()};
        guitest::Choose(groups[which], item);
        QTest::mouseClick(buttons[which], Qt::LeftButton);
        QVERIFY(windows[which]->isVisible());
        QCOMPARE(guitest::ProgramChoices().level, level);
        QCOMPARE(guitest::ProgramChoices().combinationIndex, rensyuIndex);
    }

    // Both exercises share one Level: the last start action decides it.
    void testThenRepeatLeavesLevelAtTheRepeatChoice() {
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), 3);
        guitest::Find<QPushButton>(program::MainWindow(), "BitBtn3")->click();
        QCOMPARE(level(), 4);
        // The sheet is modal over the main window, so it is closed before the next choice is made
        // there.
        program::TestSheetWindow()->close();
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), 0);
        guitest::Find<QPushButton>(program::MainWindow(), "StartButton")->click();
        QCOMPARE(level(), 1);
    }

    void altCClosesTheMainWindow() {
        guitest::TypeKey(program::MainWindow(), Qt::Key_C, Qt::AltModifier);
        // The accelerator's click is animated, so the window closes a moment after the key; the
        // check is repeated until it holds or times out.
        QTRY_VERIFY(!program::MainWindow()->isVisible());
        QVERIFY(!program::PracticeWindow()->isVisible());
        QVERIFY(!program::TestSheetWindow()->isVisible());
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc include after it is
// needed because a Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(MainFormTest)
#include "mainwindow_test.moc"
