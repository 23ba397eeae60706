// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader meets in the three windows, read through Qt's accessibility interfaces, the
// same ones that Qt hands to AT-SPI on Linux desktops. Each window is walked from its top-level
// interface down, as an assistive tool walks it, in the states a child sees: the main window, a
// round at the easiest level with its counting pictures, a combination round, the completion view
// with all ten awards, a fresh and a scored test sheet.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "guitest.h"
#include "random.h"
#include "widgets/accessibility.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "widgets/radiogroup.h"
#include "windows/mainwindow.h"
#include "windows/practicewindow.h"
#include "windows/testsheetwindow.h"

namespace {

std::uint64_t g_clock = 1036;

// The roles whose name a screen reader speaks and which are not simply the text shown on screen:
// windows, groups, buttons, boxes, the progress bar and pictures. Frames that only draw are left
// out: a reader passes over them.
bool NeedsJapaneseName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Client:
        case QAccessible::Window:
        case QAccessible::Grouping:
        case QAccessible::Button:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::EditableText:
        case QAccessible::ProgressBar:
        case QAccessible::Graphic:
            return true;
        default:
            return false;
    }
}

bool IsJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3041 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF);
}

bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsJapanese);
}

// The interfaces a screen reader meets, in its reading order: every interface below the window
// that is not invisible, the window's own first.
void CollectShowing(QAccessibleInterface* face, QList<QAccessibleInterface*>& out) {
    if (face == nullptr || face->state().invisible) {
        return;
    }
    out.append(face);
    for (int i = 0; i < face->childCount(); ++i) {
        CollectShowing(face->child(i), out);
    }
}

QList<QAccessibleInterface*> Showing(QWidget* window) {
    QList<QAccessibleInterface*> faces;
    CollectShowing(QAccessible::queryAccessibleInterface(window), faces);
    return faces;
}

QString Describe(QAccessibleInterface* face) {
    QObject* object = face->object();
    return QStringLiteral("%1 '%2' (role 0x%3) named '%4'")
        .arg(QLatin1String(object->metaObject()->className()), object->objectName(),
             QString::number(face->role(), 16), face->text(QAccessible::Name));
}

// The faults a reader would meet in the window now: a control of the kinds above without a
// Japanese name, or a text whose name hides what it shows.
QStringList Unnamed(QWidget* window) {
    QStringList faults;
    for (QAccessibleInterface* face : Showing(window)) {
        const QString name = face->text(QAccessible::Name);
        if (NeedsJapaneseName(face->role())) {
            if (!HasJapanese(name)) {
                faults << Describe(face);
            }
        } else if (auto* label = qobject_cast<QLabel*>(face->object())) {
            // trimmed() drops ideographic spaces too: the empty number labels hold two of them.
            const QString shown = label->text().trimmed();
            if (!shown.isEmpty() && !name.contains(shown)) {
                faults << Describe(face) + QStringLiteral(" but shows '%1'").arg(shown);
            }
        }
    }
    return faults;
}

// Fails the test function with the list of faults, one a line.
#define VERIFY_NO_FAULTS(list)                                                  \
    do {                                                                        \
        const QStringList faults = (list);                                      \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')))); \
    } while (false)
#define VERIFY_ALL_NAMED(window) VERIFY_NO_FAULTS(Unnamed(window))

// The names of the showing interfaces of a role, in reading order.
QStringList NamesOf(QWidget* window, QAccessible::Role role) {
    QStringList names;
    for (QAccessibleInterface* face : Showing(window)) {
        if (face->role() == role) {
            names << face->text(QAccessible::Name);
        }
    }
    return names;
}

// The showing push button of that name, found as a screen reader finds it.
QAccessibleInterface* ButtonNamed(QWidget* window, const QString& name) {
    for (QAccessibleInterface* face : Showing(window)) {
        if (face->role() == QAccessible::Button && face->text(QAccessible::Name) == name) {
            return face;
        }
    }
    return nullptr;
}

// Presses a button through its accessibility action, as a screen reader's "activate" does.
bool Press(QAccessibleInterface* button) {
    QAccessibleActionInterface* actions = button ? button->actionInterface() : nullptr;
    if (actions == nullptr ||
        !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        return false;
    }
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// The roles that AT-SPI readers take for a window of their own: Qt's Border is AT-SPI's "frame".
bool ReadsAsWindow(QAccessible::Role role) {
    return role == QAccessible::Border || role == QAccessible::Window ||
           role == QAccessible::Dialog;
}

// The faults that silence a screen reader inside the window now: a control that the keyboard
// reaches (Tab focus, showing, enabled) with an ancestor below the window that reads as a window
// (the reader finds that "window" never active and drops every focus event inside it), or without
// a name to speak.
QStringList KeyboardFaults(QWidget* window) {
    QStringList faults;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window) ||
            !control->isEnabled()) {
            continue;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        if (face->text(QAccessible::Name).trimmed().isEmpty()) {
            faults << Describe(face) + QStringLiteral(": reached by Tab, has no name");
        }
        for (QAccessibleInterface* up = face->parent(); up != nullptr && up != top;
             up = up->parent()) {
            if (ReadsAsWindow(up->role())) {
                faults << Describe(face) + QStringLiteral(" lies in ") + Describe(up);
            }
        }
    }
    return faults;
}

#define VERIFY_KEYBOARD_REACHABLE(window) VERIFY_NO_FAULTS(KeyboardFaults(window))

// Plays a repeat round at the second level from the main window to its end within its first
// second (the first place, all ten awards); false when the window or the completion never came.
bool PlayRoundToItsEnd() {
    guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), 1);
    QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                      Qt::LeftButton);
    if (!QTest::qWaitForWindowActive(program::PracticeWindow())) {
        return false;
    }
    for (int i = 0; i < drill::PracticeRound::kLength; ++i) {
        guitest::AnswerRight(program::PracticeWindow());
    }
    return QTest::qWaitFor(
        [] { return guitest::Find<QFrame>(program::PracticeWindow(), "Panel1")->isHidden(); });
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock([] { return g_clock++; });
    }

    void init() {
        guitest::FreshProgram();
        program::PracticeWindow()->close();
        program::TestSheetWindow()->close();
        guitest::Activate(program::MainWindow());
    }

    void cleanupTestCase() {
        program::PracticeWindow()->close();
        program::TestSheetWindow()->close();
        guitest::SetClock({});
    }

    // Catches a window, choice or button that a reader would announce without a Japanese name.
    void mainWindowIsNamed() {
        VERIFY_ALL_NAMED(program::MainWindow());
        QCOMPARE(NamesOf(program::MainWindow(), QAccessible::Grouping),
                 (QStringList{QStringLiteral("くみあわせ基本練習"),
                              QStringLiteral("くりかえし練習"), QStringLiteral("テスト")}));
        QCOMPARE(NamesOf(program::MainWindow(), QAccessible::RadioButton).size(), 16);
    }

    // Catches a panel that a screen reader takes for a window (a plain frame around the answer
    // boxes, which silenced every focus inside it), and a control reached by Tab with no name:
    // the main window, both practice arrangements and the sheet.
    void keyboardControlsAreNamedAndInNoFrame() {
        VERIFY_KEYBOARD_REACHABLE(program::MainWindow());
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        VERIFY_KEYBOARD_REACHABLE(program::PracticeWindow());
        program::PracticeWindow()->close();
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        VERIFY_KEYBOARD_REACHABLE(program::PracticeWindow());
        program::PracticeWindow()->close();
        guitest::OpenSheet();
        VERIFY_KEYBOARD_REACHABLE(program::TestSheetWindow());
    }

    // Catches a new problem that a screen reader cannot hear: the box keeps the focus and is only
    // renamed, which a reader never speaks. Where Qt cannot announce words, each right answer must
    // give the box a fresh interface (a new object to the reader, on which the focus is announced)
    // that bears the new sum; where it can, the box keeps its interface and the sum is announced.
    // The offscreen platform has no bridge to carry either to a reader: the screen-reader test
    // hears them.
    void newProblemIsToldToTheReader() {
        guitest::SetListening(true);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        QTRY_VERIFY(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->hasFocus());
        auto currentId = [] {
            return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(
                guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")));
        };
        for (int answer = 1; answer <= 3; ++answer) {
            const QAccessible::Id before = currentId();
            guitest::AnswerRight(program::PracticeWindow());
            QCOMPARE(guitest::Find<QProgressBar>(program::PracticeWindow(), "pBsinkou")->value(),
                     answer);
            QCOMPARE(currentId() != before, !accessibility::Announces());
            if (!accessibility::Announces()) {
                QVERIFY(QAccessible::accessibleInterface(before) == nullptr);
            }
            QVERIFY(guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->hasFocus());
            QCOMPARE(QAccessible::accessibleInterface(currentId())->text(QAccessible::Name),
                     QStringLiteral("%1 たす %2 は")
                         .arg(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text(),
                              guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text()));
        }
        // A wrong answer asks nothing new: the reader's object stays.
        const QAccessible::Id before = currentId();
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_0);
        QCOMPARE(currentId(), before);
    }

    // Catches a rank or a score that a reader never speaks (a label's new text is not read out
    // unless the focus is on it, where Qt cannot announce it), and a focus left there that breaks
    // the keyboard: the next Tab on the sheet goes on to an1. Also catches rows whose result a
    // reader cannot learn.
    void resultsAreToldToTheReader() {
        guitest::SetListening(true);
        QVERIFY(PlayRoundToItsEnd());
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->hasFocus(),
                 !accessibility::Announces());
        QCOMPARE(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->focusPolicy(),
                 Qt::NoFocus);
        program::PracticeWindow()->close();

        guitest::OpenSheet();
        QTRY_VERIFY(
            guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)->hasFocus());
        for (int row : {0, 2}) {
            const int sum = guitest::SheetRowSum(row);
            guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", row)
                ->setText(QString::number(sum));
        }
        QVERIFY(Press(ButtonNamed(program::TestSheetWindow(), QStringLiteral("さいてん"))));
        QCOMPARE(QAccessible::queryAccessibleInterface(
                     guitest::Find<QLabel>(program::TestSheetWindow(), "Label1"))
                     ->text(QAccessible::Name),
                 QStringLiteral("てんすう 10てん"));
        QStringList results;
        for (int row = 0; row < 4; ++row) {
            results << guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", row)
                           ->accessibleDescription();
        }
        QCOMPARE(results, (QStringList{QStringLiteral("せいかい"), QStringLiteral("まちがい"),
                                       QStringLiteral("せいかい"), QStringLiteral("まちがい")}));
        // The focus is on the score, and Tab leads on to the first row; or it stays in its box.
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->hasFocus(),
                 !accessibility::Announces());
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Tab);
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an",
                                                 accessibility::Announces() ? 1 : 0)
                     ->hasFocus(),
                 true);
        program::TestSheetWindow()->close();

        // A fresh sheet has no results yet.
        guitest::OpenSheet();
        QCOMPARE(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 0)
                     ->accessibleDescription(),
                 QString());
    }

    // Catches a change that a sighted child would see with no reader listening: after scoring,
    // the box being answered keeps its focus frame and the child types on; the new problem keeps
    // the same interface.
    void nothingMovesWithoutAReader() {
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        const QAccessible::Id before = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(
            guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")));
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(
                     guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1"))),
                 before);
        program::PracticeWindow()->close();

        guitest::OpenSheet();
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Return);
        QTRY_VERIFY(
            guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 1)->hasFocus());
        QVERIFY(Press(ButtonNamed(program::TestSheetWindow(), QStringLiteral("さいてん"))));
        QVERIFY(guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", 1)->hasFocus());
    }

    // Catches counting pictures, the answer box or the progress bar going unnamed while a round
    // at the easiest level shows its fruit.
    void easyRoundIsNamed() {
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgNani"), 0);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));

        VERIFY_ALL_NAMED(program::PracticeWindow());
        const int first =
            guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text().toInt();
        const int second =
            guitest::Find<QLabel>(program::PracticeWindow(), "number2")->text().toInt();
        QStringList fruit(first + second, QStringLiteral("みかん"));
        QCOMPARE(NamesOf(program::PracticeWindow(), QAccessible::Graphic), fruit);
        QCOMPARE(NamesOf(program::PracticeWindow(), QAccessible::EditableText),
                 QStringList{QStringLiteral("%1 たす %2 は").arg(first).arg(second)});
    }

    // Catches the combination box or its target going unnamed when the other arrangement shows.
    void combinationRoundIsNamed() {
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"), 2);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));

        VERIFY_ALL_NAMED(program::PracticeWindow());
        QCOMPARE(
            NamesOf(program::PracticeWindow(), QAccessible::EditableText),
            QStringList{
                QStringLiteral("%1 と いくつ で 5")
                    .arg(guitest::Find<QLabel>(program::PracticeWindow(), "number1")->text())});
    }

    // Catches award pictures named by number or in the wrong order: each is named by the animal
    // its child dresses up as, award 1 to 10.
    void awardsAreNamedByTheirAnimal() {
        QVERIFY(PlayRoundToItsEnd());

        VERIFY_ALL_NAMED(program::PracticeWindow());
        QCOMPARE(
            NamesOf(program::PracticeWindow(), QAccessible::Graphic),
            (QStringList{QStringLiteral("うさぎ"), QStringLiteral("ぞう"), QStringLiteral("りす"),
                         QStringLiteral("パンダ"), QStringLiteral("ねずみ"), QStringLiteral("いぬ"),
                         QStringLiteral("うし"), QStringLiteral("ねこ"), QStringLiteral("かめ"),
                         QStringLiteral("かえる")}));
        // The rank text is read as it is shown.
        QVERIFY(NamesOf(program::PracticeWindow(), QAccessible::StaticText)
                    .contains(QStringLiteral("　１番　やったね！")));
    }

    // Catches a practice window that a reader cannot close: "閉じる" is a push button whose press
    // action closes the window and gives the main window back.
    void closingThePracticeThroughItsPressAction() {
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "StartButton"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        QVERIFY(Press(ButtonNamed(program::PracticeWindow(), QStringLiteral("閉じる"))));
        QTRY_VERIFY(!program::PracticeWindow()->isVisible());
        QVERIFY(program::MainWindow()->isEnabled());
    }

    // Catches the sheet's boxes, buttons or the score going unnamed, and a "さいてん" that a reader
    // can find but not press: pressed through its action with three right answers it scores 15,
    // and the three marks that appear are named as right.
    void scoringTheSheetThroughItsPressAction() {
        guitest::OpenSheet();
        VERIFY_ALL_NAMED(program::TestSheetWindow());
        QCOMPARE(NamesOf(program::TestSheetWindow(), QAccessible::EditableText).size(),
                 TestSheetWindow::kRows);
        QCOMPARE(NamesOf(program::TestSheetWindow(), QAccessible::Graphic), QStringList());

        for (int row : {0, 4, 12}) {
            const int sum = guitest::SheetRowSum(row);
            guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", row)
                ->setText(QString::number(sum));
        }
        QVERIFY(Press(ButtonNamed(program::TestSheetWindow(), QStringLiteral("さいてん"))));

        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text(),
                 QStringLiteral("15"));
        QCOMPARE(
            NamesOf(program::TestSheetWindow(), QAccessible::Graphic),
            (QStringList{QStringLiteral("せいかい（1ばん）"), QStringLiteral("せいかい（5ばん）"),
                         QStringLiteral("せいかい（13ばん）")}));
        VERIFY_ALL_NAMED(program::TestSheetWindow());
        QVERIFY(NamesOf(program::TestSheetWindow(), QAccessible::StaticText)
                    .contains(QStringLiteral("てんすう 15てん")));

        QVERIFY(Press(ButtonNamed(program::TestSheetWindow(), QStringLiteral("閉じる"))));
        QTRY_VERIFY(!program::TestSheetWindow()->isVisible());
        QVERIFY(program::MainWindow()->isEnabled());
    }

    // Catches a freshly opened sheet that still names the last score.
    void reopenedSheetNamesNoScore() {
        guitest::OpenSheet();
        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
        QCOMPARE(guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->accessibleName(),
                 QStringLiteral("てんすう 0てん"));
        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel2"),
                          Qt::LeftButton);
        QTRY_VERIFY(!program::TestSheetWindow()->isVisible());
        guitest::OpenSheet();
        QAccessibleInterface* score = QAccessible::queryAccessibleInterface(
            guitest::Find<QLabel>(program::TestSheetWindow(), "Label1"));
        QCOMPARE(score->text(QAccessible::Name), QStringLiteral("てんすう"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
