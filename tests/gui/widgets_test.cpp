// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared widgets and look: the panel button, the picture control and its pictures, the sunken
// frame, the radio group, the error box.
#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>

#include "guitest.h"
#include "look/fonts.h"
#include "look/pictures.h"
#include "look/style.h"
#include "look/windowlook.h"
#include "widgets/controls.h"
#include "widgets/panelbutton.h"
#include "widgets/picturecontrol.h"
#include "widgets/radiogroup.h"

namespace {

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class WidgetsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { program::SetupApplication(*qApp); }

    void panelButtonLooksAndTakesNoFocus() {
        PanelButton button(QStringLiteral("閉じる"));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QCOMPARE(button.font().pixelSize(), 16);
        button.resize(129, 41);
        const QImage face = button.grab().toImage();
        // The face inside the bevels is sky blue; the caption is centred on it.
        QCOMPARE(QColor(face.pixel(10, 20)), style::kSkyBlue);
        QCOMPARE(QColor(face.pixel(0, 0)), style::kSkyBlue);   // flat outer spacing
        QVERIFY(QColor(face.pixel(1, 1)) != style::kSkyBlue);  // raised inner bevel
    }

    void panelButtonPressedLookAndClick() {
        PanelButton button(QStringLiteral("さいてん"));
        button.resize(111, 41);
        QSignalSpy clicks(&button, &PanelButton::clicked);
        const QImage raised = button.grab().toImage();
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 20));
        const QImage lowered = button.grab().toImage();
        QVERIFY(raised != lowered);
        // Top-left bevel pixel: light when raised, dark when lowered.
        QVERIFY(QColor(raised.pixel(1, 1)).lightness() > QColor(lowered.pixel(1, 1)).lightness());
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button.grab().toImage(), raised);
    }

    // Catches a bevel that lowers only for the left button: every mouse button lowers it, and
    // only the left one clicks.
    void panelButtonLowersForEveryButton_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void panelButtonLowersForEveryButton() {
        QFETCH(Qt::MouseButton, button);
        PanelButton panel(QStringLiteral("閉じる"));
        panel.resize(129, 41);
        QSignalSpy clicks(&panel, &PanelButton::clicked);
        const QImage raised = panel.grab().toImage();
        QTest::mousePress(&panel, button, {}, QPoint(50, 20));
        QVERIFY(panel.grab().toImage() != raised);
        QTest::mouseRelease(&panel, button, {}, QPoint(50, 20));
        QCOMPARE(panel.grab().toImage(), raised);
        QCOMPARE(clicks.count(), 0);  // only the left button clicks
    }

    // A press that leaves the button before its release is not a click.
    void panelButtonReleaseOutsideIsNoClick() {
        PanelButton button(QStringLiteral("閉じる"));
        button.resize(100, 40);
        QSignalSpy clicks(&button, &PanelButton::clicked);
        const QImage raised = button.grab().toImage();
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(button.grab().toImage(), raised);  // raised again
    }

    // Without its own interface a panel button reads as a nameless pane that cannot be pressed.
    void panelButtonIsAnAccessiblePushButton() {
        PanelButton button(QStringLiteral("さいてん"));
        button.show();
        QSignalSpy clicks(&button, &PanelButton::clicked);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("さいてん"));
        QAccessibleActionInterface* actions = face->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.count(), 1);
    }

    void pictureIsAnAccessibleGraphic() {
        PictureControl picture;
        picture.setAccessibleName(QStringLiteral("うさぎ"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&picture);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Graphic);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("うさぎ"));
    }

    void pictureStretchesAndKeysOutTheBottomLeftColour() {
        // 2 x 2: red, green on top; white (the key), blue below.
        QImage source(2, 2, QImage::Format_RGB32);
        source.setPixel(0, 0, qRgb(255, 0, 0));
        source.setPixel(1, 0, qRgb(0, 255, 0));
        source.setPixel(0, 1, qRgb(255, 255, 255));
        source.setPixel(1, 1, qRgb(0, 0, 255));
        QWidget ground;
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        ground.setPalette(palette);
        ground.resize(40, 20);
        PictureControl picture(&ground);
        picture.setGeometry(0, 0, 40, 20);  // not the source's aspect ratio
        picture.setPicture([&source]() -> const QImage& { return source; });
        const QImage shot = ground.grab().toImage();
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(255, 0, 0));
        QCOMPARE(QColor(shot.pixel(37, 2)), QColor(0, 255, 0));
        QCOMPARE(QColor(shot.pixel(37, 17)), QColor(0, 0, 255));
        QCOMPARE(QColor(shot.pixel(2, 17)), QColor(10, 20, 30));  // white not drawn
    }

    // The sunken frame drawn grey top-left and white bottom-right on a #EFEFEF face read as open
    // corners: its light edge had a contrast of 1.1 : 1. Every side must show a line.
    void sunkenFrameIsClosedOnFourSides() {
        QWidget face;
        face.setBackgroundRole(QPalette::Button);
        face.setAutoFillBackground(true);
        face.resize(80, 80);
        QFrame* bevel = controls::Bevel(&face, {5, 5, 65, 65});
        const QColor ground = face.palette().color(QPalette::Button);
        const QImage shot = face.grab().toImage();
        const QRect r = bevel->geometry();
        auto strongest = [&](auto pixelOf) {
            double best = 0;
            for (int i = 0; i < 3; ++i) {
                best = std::max(best, Contrast(QColor(pixelOf(i)), ground));
            }
            return best;
        };
        const int mid = 30;
        QVERIFY(strongest([&](int i) { return shot.pixel(r.left() + mid, r.top() + i); }) >= 2);
        QVERIFY(strongest([&](int i) { return shot.pixel(r.left() + i, r.top() + mid); }) >= 2);
        QVERIFY(strongest([&](int i) { return shot.pixel(r.left() + mid, r.bottom() - i); }) >= 2);
        QVERIFY(strongest([&](int i) { return shot.pixel(r.right() - i, r.top() + mid); }) >= 2);
        QCOMPARE(QColor(shot.pixel(r.center())), ground);  // it frames, it does not fill
    }

    // The renderings at twice the size: exactly double, the same see-through colour, and found
    // for the very pictures that the windows show.
    void renderingsAtTwiceTheSize_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QImage>("sharper");
        QTest::newRow("counting") << pictures::Counting() << pictures::CountingAt2x();
        QTest::newRow("start glyph") << pictures::StartGlyph() << pictures::StartGlyphAt2x();
        QTest::newRow("correct mark") << pictures::CorrectMark() << pictures::CorrectMarkAt2x();
        QTest::newRow("close glyph") << pictures::CloseGlyph() << pictures::CloseGlyphAt2x();
    }

    void renderingsAtTwiceTheSize() {
        QFETCH(QImage, picture);
        QFETCH(QImage, sharper);
        QVERIFY(!picture.isNull());
        QCOMPARE(sharper.size(), picture.size() * 2);
        QCOMPARE(sharper.pixel(0, sharper.height() - 1), picture.pixel(0, picture.height() - 1));
        if (QTest::currentDataTag() != QByteArray("close glyph")) {
            QCOMPARE(pictures::At2x(picture).cacheKey(), sharper.cacheKey());
        }
    }

    void awardPicturesHaveNoSecondRendering() {
        QVERIFY(pictures::At2x(pictures::Award(1)).isNull());
        QVERIFY(pictures::At2x(QImage(4, 4, QImage::Format_RGB32)).isNull());
    }

    // Badges drawn as circles in their non-square sources showed as ovals once stretched to
    // 73 x 73. Stretched, each badge's ground must reach as far across as it does down.
    void awardBadgesAreRoundWhenShown() {
        for (int rank = 1; rank <= 10; ++rank) {
            const QImage shown = pictures::Award(rank).scaled(73, 73, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation);
            auto painted = [&](int x, int y) {
                return QColor(shown.pixel(x, y)).lightness() < 250;
            };
            int left = 0, top = 0;
            while (left < 36 && !painted(left, 36)) {
                ++left;
            }
            while (top < 36 && !painted(36, top)) {
                ++top;
            }
            QVERIFY2(std::abs(left - top) <= 1, qPrintable(QStringLiteral("award %1: %2 across, "
                                                                          "%3 down")
                                                               .arg(rank)
                                                               .arg(left)
                                                               .arg(top)));
        }
    }

    // Items are whole rows: a click beside the word, far right in its row, picks it.
    void radioItemTakesAClickBesideItsText() {
        RadioGroup group({QStringLiteral("かんたん"), QStringLiteral("ふつう")}, 1);
        style::SetFont(&group, 19);
        group.resize(169, 121);
        group.show();
        QRadioButton* second = group.button(1);
        QTest::mouseClick(second, Qt::LeftButton, {},
                          QPoint(second->width() - 3, second->height() / 2));
        QCOMPARE(group.itemIndex(), 1);
        QVERIFY(group.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, second) >=
                18);
    }

    void errorBoxReadsAtAGlance() {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fuwariko"),
                        QStringLiteral("'s' は整数ではありません."), QMessageBox::Ok);
        style::SetupErrorBox(&box);
        box.show();
        auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text != nullptr);
        QVERIFY(text->font().pixelSize() >= 24);
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        QVERIFY(ok->width() >= 120);
        QVERIFY(ok->height() >= 48);
        QCOMPARE(box.text(), QStringLiteral("'s' は整数ではありません."));
    }

    // The program's own Gothic that comes with it on Windows must be loaded where the design face
    // is missing (as under Wine and on a Windows of another language), and a folder that is not
    // there must change nothing.
    void ownFontsLoadWhereTheDesignFaceIsMissing() {
        QVERIFY(!QFontDatabase::hasFamily(style::kFontFamily));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(style::LoadOwnFonts(dir.filePath(QStringLiteral("absent"))), 0);
        QVERIFY(QFile::copy(QStringLiteral(FUWARIKO_TEST_FONT),
                            dir.filePath(QStringLiteral("fuwariko-gothic.ttf"))));
        QFile notAFont(dir.filePath(QStringLiteral("fuwariko-gothic.txt")));
        QVERIFY(notAFont.open(QIODevice::WriteOnly));
        QCOMPARE(style::LoadOwnFonts(dir.path()), 1);
        QVERIFY(QFontDatabase::hasFamily(style::kOwnFontFamily));
    }

    void fontsNameTheFaceOfTheDesignFamily_data() {
        QTest::addColumn<int>("pixels");
        for (const int pixels : {12, 16, 19, 29, 48}) {
            QTest::addRow("%d px", pixels) << pixels;
        }
    }

    // Catches fonts that name the design family where it is missing, which had Qt search
    // fontconfig's fallbacks for every size and script before it settled on a face (a fifth of the
    // work before the main window's first frame), and a stand-in that shows another face or draws
    // the same face differently from the one the design family comes to.
    void fontsNameTheFaceOfTheDesignFamily() {
        QFETCH(int, pixels);
        const QFont font = style::Font(pixels);
        QFont design(style::kFontFamily);
        design.setPixelSize(pixels);
        QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
        QCOMPARE(QFontInfo(font).family().toLower(), QFontInfo(design).family().toLower());
        QCOMPARE(font.pixelSize(), pixels);
        auto drawn = [](const QFont& f) {
            QImage image(f.pixelSize() * 14, f.pixelSize() * 2, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(f);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("ふわりこ計算練習 １０の練習 3+7= スタート(S)"));
            return image;
        };
        const QImage ours = drawn(font);
        QImage blank(ours.size(), ours.format());
        blank.fill(Qt::white);
        QVERIFY(ours != blank);
        QCOMPARE(ours, drawn(design));
    }

    // Catches a radio group frame that differs from Fusion's by a pixel: the program draws it from
    // Fusion's own picture, read as a PNG so that no image format plugin is loaded.
    void groupBoxFrameIsFusions() {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QGroupBox ours;
        QGroupBox theirs;
        theirs.setStyle(fusion.get());
        for (QGroupBox* box : {&ours, &theirs}) {
            box->setPalette(QApplication::palette());
            box->resize(169, 121);
        }
        const QImage shot = ours.grab().toImage();
        QCOMPARE(shot, theirs.grab().toImage());
        // The frame is there: its left edge differs from the inside.
        QVERIFY(shot.pixel(0, 60) != shot.pixel(80, 60));
    }

    // A Japanese input method left in hiragana mode turns the key 1 into a composed "１", which
    // the rules then refuse: an answer box must tell the input method that it takes no input.
    void answerBoxesAreClosedToInputMethods() {
        QLineEdit box;
        controls::TypeOnlyPlainKeys(&box);
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(&box, &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), false);
    }

    void keyColourIsWhateverTheBottomLeftPixelHolds() {
        QImage source(3, 1, QImage::Format_RGB32);
        source.fill(qRgb(128, 128, 0));  // olive, as the start glyph's ground
        source.setPixel(1, 0, qRgb(255, 255, 255));
        const QImage keyed = KeyOutBottomLeft(source);
        QCOMPARE(qAlpha(keyed.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(keyed.pixel(2, 0)), 0);
        QCOMPARE(keyed.pixel(1, 0), qRgb(255, 255, 255));  // white stays when olive is the key
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
