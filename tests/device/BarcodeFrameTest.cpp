/*
 * Tests the steps around the decoder for a camera frame: turning and cutting it upright, decoding
 * large or turned pictures, and drawing markers at found points. Codes and marks are placed at
 * known positions, so results compare with fixed coordinates. Points must come back in the
 * coordinates of the picture given to BarcodeFrame::decode(), whatever scaling or turning happened
 * on the way.
 */
#include "TestRegistry.h"

#include "TestBarcodes.h"
#include "device/barcode/BarcodeFrame.h"

#include <QTest>

// The cases share no state: each builds its own pictures and decoder, so one can be changed
// without regard to the others.
class BarcodeFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void uprightCutsAndTurns_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QSize>("size");
        // The frame's pixel that shows the view-finder's top-left corner on the turned screen.
        QTest::addColumn<QPoint>("topLeft");

        // A null rectangle stands for no cut.
        const QRect whole;
        // Given in coordinates of the turned picture, which is why the result is 120 by 50 at each
        // angle.
        const QRect finder(10, 20, 120, 50);
        QTest::newRow("0, whole frame") << 0 << whole << QSize(400, 300) << QPoint(0, 0);
        // At 90, upright (x, y) comes from frame (399 - y, x): the top-right corner becomes the
        // top-left, a counter-clockwise turn. The view-finder's corner (10, 20) thus comes from
        // (379, 10).
        QTest::newRow("90, whole frame") << 90 << whole << QSize(300, 400) << QPoint(399, 0);
        QTest::newRow("450 is 90") << 450 << whole << QSize(300, 400) << QPoint(399, 0);
        QTest::newRow("180, whole frame") << 180 << whole << QSize(400, 300) << QPoint(399, 299);
        QTest::newRow("270, whole frame") << 270 << whole << QSize(300, 400) << QPoint(0, 299);
        // Negative angles are not wrapped: -90 must behave like 0, not like 270.
        QTest::newRow("-90 is no turn") << -90 << whole << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("45 is no turn") << 45 << whole << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("0, view-finder") << 0 << finder << QSize(120, 50) << QPoint(10, 20);
        QTest::newRow("90, view-finder") << 90 << finder << QSize(120, 50) << QPoint(379, 10);
        QTest::newRow("180, view-finder") << 180 << finder << QSize(120, 50) << QPoint(389, 279);
        // At 270, upright (x, y) comes from frame (y, 299 - x), so (10, 20) comes from (20, 289).
        QTest::newRow("270, view-finder") << 270 << finder << QSize(120, 50) << QPoint(20, 289);
    }

    void uprightCutsAndTurns()
    {
        QFETCH(int, rotation);
        QFETCH(QRect, rect);
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);

        QImage frame(400, 300, QImage::Format_RGB32);
        frame.fill(Qt::white);
        // One red pixel in a white frame tells 90 from 270, whose results have the same size, and
        // shows an error of a single pixel.
        frame.setPixel(topLeft, qRgb(255, 0, 0));
        const QImage upright = BarcodeFrame::upright(frame, rotation, rect);
        QCOMPARE(upright.size(), size);
        QCOMPARE(upright.pixel(0, 0), qRgb(255, 0, 0));
        // Nothing from beyond the frame's edge.
        QCOMPARE(upright.pixel(size.width() - 1, size.height() - 1), qRgb(255, 255, 255));
    }

    void pointsAreGivenInTheUprightFrame_data()
    {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QRect>("codeArea");

        QTest::newRow("unscaled 800 square") << QSize(800, 800) << QRect(400, 350, 300, 300);
        QTest::newRow("801 square scaled by width") << QSize(801, 801) << QRect(450, 450, 300, 300);
        // If the frame is reduced to a height of 800, the code at y 1200 to 1700 sits at 500 to
        // 708, so points that are not scaled back miss the area.
        QTest::newRow("tall frame scaled by height") << QSize(1080, 1920) << QRect(300, 1200, 500, 500);
        QTest::newRow("wide frame scaled by width") << QSize(1920, 1080) << QRect(1200, 100, 500, 500);
    }

    void pointsAreGivenInTheUprightFrame()
    {
        QFETCH(QSize, frameSize);
        QFETCH(QRect, codeArea);

        const QImage code = TestBarcodes::qrCode("HELLO", codeArea.width());
        const QImage frame = TestBarcodes::frameWith(code, frameSize, codeArea.topLeft());
        Decoder decoder;
        const Decoder::Result result = BarcodeFrame::decode(decoder, frame);
        QCOMPARE(result.text(), QStringLiteral("HELLO"));
        QCOMPARE(result.points().size(), 4);
        // Points may lie up to 4 pixels outside the code: in the first row, 396 to 704 across and
        // 346 to 654 down.
        for (const QPointF &point : result.points())
            QVERIFY(QRectF(codeArea).adjusted(-4, -4, 4, 4).contains(point));
    }

    void turnedCodeIsFoundInTheTurnedPicture_data()
    {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QPoint>("position");

        QTest::newRow("unscaled") << QSize(600, 700) << QPoint(250, 80);
        QTest::newRow("scaled") << QSize(1200, 1600) << QPoint(700, 300);
    }

    void turnedCodeIsFoundInTheTurnedPicture()
    {
        QFETCH(QSize, frameSize);
        QFETCH(QPoint, position);

        const QImage code = TestBarcodes::turnedQuarter(
            TestBarcodes::make(ZXing::BarcodeFormat::EAN13, "5901234123457", 500, 150));
        const QImage frame = TestBarcodes::frameWith(code, frameSize, position);
        const QRectF codeArea(position, code.size());

        Decoder decoder;
        // The decoder alone must miss the turned code; otherwise the success below would not show
        // that decode() looks at a turned picture.
        QVERIFY(!decoder.decode(frame).isValid());
        const Decoder::Result result = BarcodeFrame::decode(decoder, frame);
        QCOMPARE(result.formatName(), QStringLiteral("EAN_13"));
        QCOMPARE(result.text(), QStringLiteral("5901234123457"));
        QVERIFY(!result.points().isEmpty());
        // Points left in the turned picture's coordinates would spread along the code's 500 pixels
        // sideways, while the area with its slack is only 158 wide.
        for (const QPointF &point : result.points())
            QVERIFY2(codeArea.adjusted(-4, -4, 4, 4).contains(point),
                     qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    void markersAreCrossesCutAtTheEdge()
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRgb marker = qRgb(255, 0, 255);
        // The first point rounds to (50, 50), and its arms reach from -15 to +14 along and from -3
        // to +2 across, 30 by 6 pixels. Cutting 49.6 down to 49 would end the arm at 63 and leave
        // (64, 52) white. The cross at (0, 0) keeps only its part inside the image.
        BarcodeFrame::drawMarkers(image, {QPointF(49.6, 50.2), QPointF(0, 0)}, QColor(marker));

        const QList<QPoint> marked{{50, 50}, {47, 35}, {52, 64}, {35, 47}, {64, 52}, {0, 0}, {14, 2}, {2, 14}};
        for (const QPoint &point : marked)
            QVERIFY2(image.pixel(point) == marker, qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        // Each of these lies just past an arm's end or side, or in the angle between two arms, so
        // a cross one pixel too large fails.
        const QList<QPoint> clear{{46, 46}, {53, 53}, {50, 65}, {65, 50}, {50, 34}, {34, 50}, {15, 0}, {3, 3}};
        for (const QPoint &point : clear)
            QVERIFY2(image.pixel(point) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }
};

TELVARION_TEST(BarcodeFrameTest)
#include "BarcodeFrameTest.moc"
