// The shared widgets: the panel button and the picture control.
#include <QAccessible>
#include <QSignalSpy>

#include "guitest.h"
#include "panelbutton.h"
#include "picturecontrol.h"

class WidgetsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { style::SetupApplication(*qApp); }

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
        QVERIFY(button.isDown());
        const QImage lowered = button.grab().toImage();
        QVERIFY(raised != lowered);
        // Top-left bevel pixel: light when raised, dark when lowered.
        QVERIFY(QColor(raised.pixel(1, 1)).lightness() > QColor(lowered.pixel(1, 1)).lightness());
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 20));
        QVERIFY(!button.isDown());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button.grab().toImage(), raised);
    }

    // A press that leaves the button before its release is not a click.
    void panelButtonReleaseOutsideIsNoClick() {
        PanelButton button(QStringLiteral("閉じる"));
        button.resize(100, 40);
        QSignalSpy clicks(&button, &PanelButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!button.isDown());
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
        picture.setPicture(source);
        const QImage shot = ground.grab().toImage();
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(255, 0, 0));
        QCOMPARE(QColor(shot.pixel(37, 2)), QColor(0, 255, 0));
        QCOMPARE(QColor(shot.pixel(37, 17)), QColor(0, 0, 255));
        QCOMPARE(QColor(shot.pixel(2, 17)), QColor(10, 20, 30));  // white not drawn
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
