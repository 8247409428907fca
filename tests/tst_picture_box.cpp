// The image control: a blank picture made at first use, shown unscaled and cut off, and presses and
// releases in picture coordinates.
#include "core/map_editor/map_zoom.h"
#include "support/temp_project.h"
#include "support/zoom_check.h"
#include "widgets/picture_box.h"

#include <QSignalSpy>
#include <QTest>

class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:

    void pictureCreatedBlankAtTheControlsSize()
    {
        PictureBox box;
        box.resize(617, 473);
        QVERIFY(!box.hasPicture());
        QVERIFY(box.picture().isNull());

        QImage& picture = box.ensurePicture();
        QVERIFY(box.hasPicture());
        QCOMPARE(picture.size(), QSize(617, 473));
        QImage white(picture.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(samePixels(picture, white));

        picture.setPixel(5, 5, qRgb(255, 0, 0));
        box.resize(800, 600); // the picture keeps its size and what was drawn
        QCOMPARE(box.ensurePicture().size(), QSize(617, 473));
        QCOMPARE(pixelAt(box.picture(), {5, 5}), QColor(Qt::red));

        box.clearPicture();
        QVERIFY(!box.hasPicture());
        QCOMPARE(box.ensurePicture().size(), QSize(800, 600));
    }

    void pictureShownUnscaledAndCutOff_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("smaller than the control") << QSize(30, 20);
        QTest::newRow("larger than the control") << QSize(90, 70);
        QTest::newRow("wider, lower") << QSize(90, 10);
    }

    void pictureShownUnscaledAndCutOff()
    {
        QFETCH(QSize, pictureSize);
        const QImage picture = makeTestSheet(pictureSize);
        PictureBox box;
        box.resize(50, 40);
        box.setPicture(picture);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        const QImage shown = box.grab().toImage();
        const QRect covered = picture.rect() & box.rect();
        QVERIFY(samePixels(shown.copy(covered), picture.copy(covered)));
        const QColor background = box.palette().color(QPalette::Window);
        for (const QPoint corner : {QPoint(49, 0), QPoint(0, 39), QPoint(49, 39)})
            if (!covered.contains(corner))
                QCOMPARE(pixelAt(shown, corner), background);
    }

    // A control that paints every pixel itself (Qt then paints nothing under it) shows what one
    // painted over its parent's background shows, with or without a picture, zoomed, for a
    // picture of a part only and for a picture with transparent parts.
    void opaqueControlShowsWhatTheParentsBackgroundWould_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("transparentParts");
        QTest::newRow("no picture") << QSize() << QPoint() << 100 << false;
        QTest::newRow("covering the control") << QSize(90, 70) << QPoint() << 100 << false;
        QTest::newRow("a part inside") << QSize(30, 20) << QPoint(7, 5) << 100 << false;
        QTest::newRow("a part, zoomed out") << QSize(37, 23) << QPoint(9, 3) << 50 << false;
        QTest::newRow("a part, zoomed in") << QSize(11, 7) << QPoint(3, 2) << 300 << false;
        QTest::newRow("transparent parts") << QSize(30, 20) << QPoint(7, 5) << 100 << true;
    }
    void opaqueControlShowsWhatTheParentsBackgroundWould()
    {
        QFETCH(QSize, pictureSize);
        QFETCH(QPoint, origin);
        QFETCH(int, zoom);
        QFETCH(bool, transparentParts);
        QWidget parent;
        parent.resize(70, 60);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(20, 140, 230));
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        auto* box = new PictureBox(&parent);
        box->setGeometry(4, 3, 60, 50);
        box->setZoom(zoom);
        if (pictureSize.isValid()) {
            QImage picture = makeTestSheet(pictureSize);
            if (transparentParts) {
                picture = picture.convertToFormat(QImage::Format_ARGB32);
                for (int x = 0; x < picture.width(); x += 2)
                    picture.setPixel(x, 3, qRgba(255, 0, 0, 90));
            }
            box->setPicture(picture, origin);
        }
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage seeThrough = parent.grab().toImage();

        box->setAttribute(Qt::WA_OpaquePaintEvent);
        box->update();
        const QImage opaque = parent.grab().toImage();
        QVERIFY(samePixels(opaque, seeThrough));
    }

    // Zoomed, every shown pixel shows the picture's pixel that a press on it finds, for a
    // picture of a part from any map pixel on, and the background where that pixel lies outside
    // the picture; a press reports that pixel.
    void zoomedPictureShowsThePixelAPressFinds_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<bool>("opaque");
        for (const int percent : {25, 50, 75}) {
            QTest::addRow("%d%%, from (8, 4)", percent) << percent << QPoint(8, 4) << false;
            QTest::addRow("%d%%, from (9, 3)", percent) << percent << QPoint(9, 3) << false;
            QTest::addRow("%d%%, from (7, 6), opaque", percent) << percent << QPoint(7, 6) << true;
        }
        QTest::newRow("150%, from (9, 3)") << 150 << QPoint(9, 3) << false;
        QTest::newRow("300%, from (7, 6), opaque") << 300 << QPoint(7, 6) << true;
    }
    void zoomedPictureShowsThePixelAPressFinds()
    {
        QFETCH(int, percent);
        QFETCH(QPoint, origin);
        QFETCH(bool, opaque);
        const QImage picture = makeTestSheet(QSize(95, 61));
        PictureBox box;
        box.resize(shownSize(QSize(120, 80), percent));
        box.setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        box.setZoom(percent);
        box.setPicture(picture, origin);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QRgb background = box.palette().color(QPalette::Window).rgb();
        const QRect placed = picture.rect().translated(origin);
        const auto mapPixel = [&](QPoint at) {
            return placed.contains(at) ? picture.pixel(at - origin) : background;
        };
        const QString mismatches =
            zoomedMismatches(box.grab().toImage(), QPoint(0, 0), percent, mapPixel);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));

        QSignalSpy pressed(&box, &PictureBox::mousePressed);
        for (int at = 1; at < box.height(); ++at) { // QPoint(0, 0) would press the middle
            const QPoint shown(at * 3 / 2 % box.width(), at);
            QTest::mouseClick(&box, Qt::LeftButton, {}, shown);
            const QPoint found = mapPixelAt(shown, percent);
            QCOMPARE(pressed.takeFirst(),
                     QVariantList({found.x(), found.y(), QVariant::fromValue(Qt::LeftButton)}));
        }
    }

    void pressAndReleaseInPictureCoordinates_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::newRow("left inside") << Qt::LeftButton << QPoint(3, 4) << QPoint(30, 20);
        QTest::newRow("right at one point") << Qt::RightButton << QPoint(7, 7) << QPoint(7, 7);
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(0, 0) << QPoint(39, 29);
        QTest::newRow("released beyond the control")
            << Qt::LeftButton << QPoint(35, 25) << QPoint(70, 80);
        QTest::newRow("released above and left of it")
            << Qt::LeftButton << QPoint(2, 2) << QPoint(-8, -9);
        QTest::newRow("released outside the window")
            << Qt::RightButton << QPoint(2, 2) << QPoint(-15, 110);
    }

    void pressAndReleaseInPictureCoordinates()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QWidget window;
        window.resize(100, 100);
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(box, &PictureBox::mousePressed);
        QSignalSpy released(box, &PictureBox::mouseReleased);

        const QPoint offset(10, 10);
        QTest::mousePress(window.windowHandle(), button, {}, press + offset);
        QTest::mouseMove(window.windowHandle(), release + offset);
        QTest::mouseRelease(window.windowHandle(), button, {}, release + offset);

        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed[0], QVariantList({press.x(), press.y(), QVariant::fromValue(button)}));
        QCOMPARE(released.count(), 1);
        QCOMPARE(released[0],
                 QVariantList({release.x(), release.y(), QVariant::fromValue(button)}));
    }

    void pressBesideTheControlReportsNothing()
    {
        QWidget window;
        window.resize(100, 100);
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(box, &PictureBox::mousePressed);
        QSignalSpy released(box, &PictureBox::mouseReleased);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(70, 70));
        QCOMPARE(pressed.count() + released.count(), 0);
    }
};

QTEST_MAIN(PictureBoxTest)
#include "tst_picture_box.moc"
