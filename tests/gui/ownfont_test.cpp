// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own font (made by the build from the texts in the program's sources) against what
// the program really shows: the three windows are driven through every state a child can bring
// about, and every text they and their error boxes show or hand to an assistive tool is collected
// there, then looked up character by character in the font's character map. Each of those
// characters must draw as the font it is cut from draws it, and the font must be renamed, keep its
// licence records and be the cut-down font, not the whole one.
#include <QAccessible>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QtEndian>

#include "guitest.h"
#include "look/fonts.h"
#include "ranks.h"
#include "widgets/panelbutton.h"

namespace {

std::uint64_t g_clock = 1;

// Every character met, with the first text it was met in and where, for the failure message.
class TextCollector {
  public:
    // Collects from every window the program has, shown or hidden, and its whole widget and
    // accessibility trees.
    void CollectAll() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            CollectWidget(window);
            CollectAccessible(QAccessible::queryAccessibleInterface(window), 0);
        }
    }

    const QMap<char32_t, QString>& characters() const { return seen_; }

  private:
    void Add(const QString& text, const QString& where) {
        for (const char32_t c : text.toUcs4()) {
            if (QChar::category(c) != QChar::Other_Control && !seen_.contains(c)) {
                seen_.insert(c, QStringLiteral("\"%1\" (%2)").arg(text, where));
            }
        }
    }

    void CollectWidget(QWidget* widget) {
        const QString where = widget->objectName().isEmpty()
                                  ? QString::fromLatin1(widget->metaObject()->className())
                                  : widget->objectName();
        if (widget->isWindow()) {
            Add(widget->windowTitle(), where + QStringLiteral(" title"));
        }
        Add(widget->accessibleName(), where + QStringLiteral(" name"));
        Add(widget->accessibleDescription(), where + QStringLiteral(" description"));
        Add(widget->toolTip(), where + QStringLiteral(" tool tip"));
        Add(widget->whatsThis(), where);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            Add(label->text(), where);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            Add(button->text(), where);
        } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            Add(box->text(), where);
            Add(box->placeholderText(), where);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            Add(group->title(), where);
        } else if (auto* panel = qobject_cast<PanelButton*>(widget)) {
            Add(panel->caption(), where);
        } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
            Add(bar->text(), where);
        }
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            CollectWidget(child);
        }
    }

    void CollectAccessible(QAccessibleInterface* face, int depth) {
        if (face == nullptr || depth > 32) {
            return;
        }
        const QString where = QStringLiteral("accessible role %1").arg(int(face->role()), 0, 16);
        for (const QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
            Add(face->text(kind), where);
        }
        for (int i = 0; i < face->childCount(); ++i) {
            CollectAccessible(face->child(i), depth + 1);
        }
    }

    QMap<char32_t, QString> seen_;
};

// The strings of the font's name records with the id given, from its 'name' table: UTF-16 on the
// Unicode and Windows platforms, single bytes (ASCII in these fonts) on the Macintosh one.
QStringList NameRecords(const QRawFont& font, quint16 id) {
    const QByteArray table = font.fontTable("name");
    auto at = [&](qsizetype offset) {
        return offset + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + offset)
                                          : quint16(0);
    };
    QStringList strings;
    const quint16 count = at(2);
    const quint16 storage = at(4);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (at(record + 6) != id) {
            continue;
        }
        const QByteArray bytes = table.mid(storage + at(record + 10), at(record + 8));
        if (at(record) == 1) {
            strings << QString::fromLatin1(bytes);
        } else {
            QString text;
            for (qsizetype j = 0; j + 1 < bytes.size(); j += 2) {
                text += QChar(qFromBigEndian<quint16>(bytes.constData() + j));
            }
            strings << text;
        }
    }
    return strings;
}

}  // namespace

class OwnFontTest : public QObject {
    Q_OBJECT

  private:
    QRawFont font_;
    QRawFont source_;
    TextCollector texts_;

    void openRepeat(int levelItem) {
        guitest::Activate(program::MainWindow());
        guitest::OpenRepeat(levelItem);
    }

    void openCombination(int targetItem) {
        guitest::Activate(program::MainWindow());
        guitest::OpenCombination(targetItem);
    }

    void closePractice() {
        QTest::mouseClick(guitest::Find<PanelButton>(program::PracticeWindow(), "Panel2"),
                          Qt::LeftButton);
        QVERIFY(!program::PracticeWindow()->isVisible());
    }

    // A letter typed into the answer box: the real error box, collected while it is up, then left
    // by Enter.
    void collectErrorBox() {
        guitest::TypeText(program::PracticeWindow(), QStringLiteral("a"));
        QPointer<QMessageBox> box = guitest::OpenErrorBox();
        QVERIFY(box);
        texts_.CollectAll();
        QTest::keyPress(box->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(guitest::Dismissed(box));
        guitest::Activate(program::PracticeWindow());
        QTest::keyRelease(program::PracticeWindow()->windowHandle(), Qt::Key_Return);
        guitest::TypeKey(program::PracticeWindow(), Qt::Key_Backspace);
    }

    // A round of ten right answers taking `seconds`, its completion view collected.
    void collectCompletion(int seconds) {
        openRepeat(0);
        for (int i = 0; i < 9; ++i) {
            g_clock += 7919;
            guitest::AnswerRight(program::PracticeWindow());
        }
        guitest::Tick(program::PracticeWindow(), seconds);
        guitest::AnswerRight(program::PracticeWindow());
        QVERIFY(guitest::Find<QLabel>(program::PracticeWindow(), "lbComplate")->isVisible());
        texts_.CollectAll();
        closePractice();
    }

    // A test sheet at the level item given: fresh, then with every third row right, one row a
    // letter and the rest wrong or empty, scored.
    void collectTestSheet(int levelItem) {
        guitest::Activate(program::MainWindow());
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku"), levelItem);
        guitest::OpenSheet();
        texts_.CollectAll();
        for (std::size_t i = 0; i < TestSheetWindow::kRows; ++i) {
            const int sum =
                guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbm", i)->text().toInt() +
                guitest::FindIndexed<QLabel>(program::TestSheetWindow(), "lbn", i)->text().toInt();
            QLineEdit* box = guitest::FindIndexed<QLineEdit>(program::TestSheetWindow(), "an", i);
            if (i % 3 == 0) {
                QTest::keyClicks(box, QString::number(sum));
            } else if (i == 1) {
                QTest::keyClicks(box, QStringLiteral("x"));
            } else if (i % 3 == 1) {
                QTest::keyClicks(box, QString::number(sum + 1));
            }
        }
        QTest::mouseClick(guitest::Find<PanelButton>(program::TestSheetWindow(), "Panel3"),
                          Qt::LeftButton);
        QVERIFY(!guitest::Find<QLabel>(program::TestSheetWindow(), "Label1")->text().isEmpty());
        texts_.CollectAll();
        program::TestSheetWindow()->close();
    }

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock([] { return g_clock; });
        font_ = QRawFont(QStringLiteral(FUWARIKO_OWN_FONT), 12);
        source_ = QRawFont(QStringLiteral(FUWARIKO_FONT_FILE), 12);
        QVERIFY2(font_.isValid(), FUWARIKO_OWN_FONT);
        QVERIFY2(source_.isValid(), FUWARIKO_FONT_FILE);

        // Every state the windows can be brought to, as far as what they show goes: the main
        // window; every combination total and every repeat level, each with its error box; a
        // completion view of every row of the rank table, and one without a rank; a test sheet
        // at every level, fresh and scored.
        guitest::FreshProgram();
        texts_.CollectAll();
        const int targets = guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu")->count();
        for (int item = 0; item < targets; ++item) {
            openCombination(item);
            texts_.CollectAll();
            collectErrorBox();
            guitest::AnswerRight(program::PracticeWindow());
            texts_.CollectAll();
            closePractice();
        }
        const int levels = guitest::Find<RadioGroup>(program::MainWindow(), "rgNani")->count();
        for (int item = 0; item < levels; ++item) {
            openRepeat(item);
            texts_.CollectAll();
            collectErrorBox();
            closePractice();
        }
        for (const drill::RankRow& row : drill::kRanks) {
            collectCompletion(row.below - 1);
        }
        collectCompletion(drill::kRanks.front().below);
        const int sheetLevels =
            guitest::Find<RadioGroup>(program::MainWindow(), "rgsentaku")->count();
        for (int item = 0; item < sheetLevels; ++item) {
            collectTestSheet(item);
        }
    }

    void cleanupTestCase() {
        program::DestroyWindows();
        guitest::SetClock({});
    }

    // Catches a text the build's scan of the sources missed (one put together at run time, or
    // kept where the scan does not look) and a scan that drops characters: each would be drawn
    // in some other face, or as an empty box where the program's font is the only one. Printable
    // ASCII, the kana and the full-width forms are in it too: the error text repeats whatever a
    // child typed.
    void everyCharacterShownIsInTheFont() {
        QMap<char32_t, QString> shown = texts_.characters();
        // Guards the collection itself: the windows' own words were met, in every window.
        for (const char* word : {"ふわりこ計算練習", "すうじ", "整数", "ばんがってる", "さいてん",
                                 "てんすう", "がんばろうね"}) {
            for (const char32_t c : QString::fromUtf8(word).toUcs4()) {
                QVERIFY2(shown.contains(c), word);
            }
        }
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            shown.insert(c, QStringLiteral("a key typed into an answer box"));
        }
        // What a Japanese keyboard or input method types, repeated by the error text as well;
        // the web page has no other font to draw it with.
        for (const char32_t c :
             QStringLiteral(u"あんゃアンャーｱﾝ１９＋Ａｚ。「」、　éÜ×").toUcs4()) {
            shown.insert(c, QStringLiteral("a character typed through an input method"));
        }
        QStringList missing;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            if (!font_.supportsCharacter(it.key())) {
                missing << QStringLiteral("U+%1 %2 in %3")
                               .arg(uint(it.key()), 4, 16, QLatin1Char('0'))
                               .arg(QString::fromUcs4(&it.key(), 1), it.value());
            }
        }
        for (const QString& line : missing) {
            qWarning().noquote() << "not in the font:" << line;
        }
        QVERIFY2(
            missing.isEmpty(),
            qPrintable(QStringLiteral("%1 characters are not in the font").arg(missing.size())));
    }

    // Catches a cut that changes how the glyphs draw (their outlines, advances or hinting lost):
    // every character shown, at the program's text sizes, draws as the source font draws it.
    void everyCharacterDrawsAsInTheSource() {
        QStringList differ;
        for (const int pixels : {12, 16, 19, 24, 29, 35, 48, 64}) {
            const QRawFont font(QStringLiteral(FUWARIKO_OWN_FONT), pixels);
            const QRawFont source(QStringLiteral(FUWARIKO_FONT_FILE), pixels);
            for (const char32_t c : texts_.characters().keys()) {
                const QString text = QString::fromUcs4(&c, 1);
                const QList<quint32> glyph = font.glyphIndexesForString(text);
                const QList<quint32> original = source.glyphIndexesForString(text);
                if (glyph.size() != 1 || original.size() != 1 ||
                    font.alphaMapForGlyph(glyph[0]) != source.alphaMapForGlyph(original[0]) ||
                    font.advancesForGlyphIndexes(glyph) !=
                        source.advancesForGlyphIndexes(original)) {
                    differ << QStringLiteral("%1 at %2 px").arg(text).arg(pixels);
                }
            }
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral(", "))));
    }

    // Catches shipping the whole font, or a cut that keeps far more than the texts: of the
    // thousands of ideographs the source font has, the program's texts and the auto-hinter's
    // measures keep a few dozen.
    void theFontIsCutDown() {
        int inSource = 0;
        int inFont = 0;
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) {
            inSource += source_.supportsCharacter(c) ? 1 : 0;
            inFont += font_.supportsCharacter(c) ? 1 : 0;
        }
        QVERIFY2(inSource > 5000, qPrintable(QString::number(inSource)));
        QVERIFY2(inFont > 0 && inFont < 500, qPrintable(QString::number(inFont)));
    }

    // The licence of the font it is cut from forbids its names on a derived font and asks for
    // its own terms to go with it: every identifying name is the program's own family (the one
    // app/style.h substitutes for the design font), and the copyright and licence records stay.
    void theFontIsRenamedAndKeepsItsLicence() {
        QCOMPARE(font_.familyName(), style::kOwnFontFamily);
        const QString original = source_.familyName();
        QCOMPARE(original, QStringLiteral("IPAPGothic"));
        for (const quint16 id : {1, 3, 4, 6, 16, 21}) {
            for (const QString& name : NameRecords(font_, id)) {
                QVERIFY2(!name.contains(QLatin1String("IPA")) && !name.contains(original),
                         qPrintable(QStringLiteral("name %1: %2").arg(id).arg(name)));
            }
        }
        const QStringList families = NameRecords(font_, 1);
        QVERIFY(!families.isEmpty());
        for (const QString& family : families) {
            QCOMPARE(family, style::kOwnFontFamily);
        }
        QCOMPARE(NameRecords(font_, 0), NameRecords(source_, 0));    // copyright
        QCOMPARE(NameRecords(font_, 13), NameRecords(source_, 13));  // licence
        QCOMPARE(NameRecords(font_, 14), NameRecords(source_, 14));  // licence address
        QVERIFY(!NameRecords(font_, 13).isEmpty());
        QVERIFY(!QFileInfo(QStringLiteral(FUWARIKO_OWN_FONT))
                     .fileName()
                     .contains(QLatin1String("ipa"), Qt::CaseInsensitive));
    }
};

QTEST_MAIN(OwnFontTest)
#include "ownfont_test.moc"
