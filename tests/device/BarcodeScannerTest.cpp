/*
 * Runs BarcodeScanner against a real Qt Quick window, without one, and through stopping and
 * destruction. A scan started with a time limit in milliseconds reports its progress by state
 * changes and its end by decodingFinished, which carries a picture and a map of ok, text and
 * format. The ends checked here arrive through the event loop, so the cases wait on signal spies
 * instead of reading results right after the call. The last cases cover property setters that must
 * refuse unusable values.
 */
#include "EventWait.h"
#include "TestRegistry.h"

#include "TestBarcodes.h"
#include "device/barcode/BarcodeScanner.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using States = QList<BarcodeScanner::ScanState>;

// Records every state the scanner passes through.
struct StateLog
{
    // The connection keeps this log's address and ends with the scanner, not with the log. A log
    // must therefore stay where it was built, and the scanner must not change state once the log
    // is gone.
    explicit StateLog(BarcodeScanner *scanner)
    {
        QObject::connect(scanner, &BarcodeScanner::scanStateChanged, scanner,
                         [this, scanner] { states.append(scanner->scanState()); });
    }
    // Holds changes only: the state before the first signal is not in it.
    States states;
};

// The map of a scan that ended without a code. Maps compare whole, so a missing or additional key
// fails as well.
const QVariantMap notFound{{"ok", false}, {"text", ""}, {"format", ""}};

} // namespace

// Each case has its own scanner and leaves no scan running for the next one.
class BarcodeScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAQrCodeShownInTheViewFinder()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("code.png"));
        // Saved to disk because the QML Image below loads its picture from a URL.
        QVERIFY(TestBarcodes::qrCode("HELLO", 240).save(file));

        QQuickWindow window;
        window.resize(400, 400);
        window.setColor(Qt::white);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick 2.0\n"
                                          "Item { width: 400; height: 400\n"
                                          "  Image { x: 80; y: 80; source: '%1' } }")
                              .arg(QUrl::fromLocalFile(file).toString())
                              .toUtf8(),
                          QUrl());
        // setParentItem() sets the visual parent only and does not pass ownership, so the pointer
        // keeps deleting the item. Declared after window and engine, it goes before them.
        std::unique_ptr<QQuickItem> viewFinder(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(viewFinder, qPrintable(component.errorString()));
        viewFinder->setParentItem(window.contentItem());
        window.show();
        // The scan needs a picture of the window, so it starts only once the window is shown on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        BarcodeScanner scanner;
        StateLog log(&scanner);
        QSignalSpy finished(&scanner, &BarcodeScanner::decodingFinished);
        QSignalSpy grabbing(&scanner, &BarcodeScanner::grabbingChanged);
        scanner.setViewFinderItem(viewFinder.get());
        // The image stands at (80, 80), so within this cut the code starts at (40, 40), the corner
        // codeArea uses below.
        scanner.setViewFinderRect(QRect(40, 40, 320, 320));
        scanner.setMarkerColor(QStringLiteral("#ff00ff"));
        scanner.startScanning(5000);

        QVERIFY(finished.wait(EventWait::limitMs));
        // Leaves time for a second decodingFinished, which the count of 1 would then reveal.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(1).toMap(), (QVariantMap{{"ok", true}, {"text", "HELLO"}, {"format", "QR_CODE"}}));
        // A code that is found leads straight back to Idle, without Aborting.
        QCOMPARE(log.states, (States{BarcodeScanner::Scanning, BarcodeScanner::Idle}));
        // At least on and off once; the number of pictures a scan takes is not fixed.
        QVERIFY(grabbing.count() >= 2);
        QVERIFY(!scanner.grabbing());

        // The view-finder's picture, with crosses of the marker colour at the code's corners only.
        const QImage image = finished.first().at(0).value<QImage>();
        QCOMPARE(image.size(), QSize(320, 320));
        const QRect codeArea(40, 40, 240, 240);
        int marked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The mask drops alpha. The rest of the picture is black and white, so only
                // markers can have this colour.
                if ((image.pixel(x, y) & 0xffffff) != 0xff00ff)
                    continue;
                ++marked;
                // A cross reaches 15 pixels from its centre, so 16 around the code leaves room for
                // one at each corner.
                QVERIFY(codeArea.adjusted(-16, -16, 16, 16).contains(x, y));
            }
        }
        // A whole cross covers 2 * 6 * 30 - 6 * 6 = 324 pixels, four of them 1,296. The bound of
        // 720 asks for one arm's worth per corner.
        QVERIFY(marked >= 4 * 6 * 30);
    }

    void scanWithoutWindowTimesOut()
    {
        // Belongs to no window, so there is nothing to take a picture of and only the time limit
        // can end the scan.
        QQuickItem viewFinder;
        BarcodeScanner scanner;
        scanner.setViewFinderItem(&viewFinder);
        StateLog log(&scanner);
        QSignalSpy finished(&scanner, &BarcodeScanner::decodingFinished);

        // Timers fire in the order they fall due, however late the loop gets to them: the scan's 300 ms
        // end after one of 200 ms set before it and before one of 1,000 ms set after its second start,
        // which must not stretch it to 5,000. A coarse timer may fire up to 5 % off.
        int stateWhenShortPassed = -1;
        // -1 means that the timer has not fired yet, as 0 would be a possible number of states.
        int stateWhenLongPassed = -1;
        QTimer::singleShot(200, Qt::PreciseTimer, &scanner, [&] { stateWhenShortPassed = log.states.size(); });
        scanner.startScanning(300);
        scanner.startScanning(5000);
        QTimer::singleShot(1000, Qt::PreciseTimer, &scanner, [&] { stateWhenLongPassed = log.states.size(); });
        // The second start must not add another Scanning.
        QCOMPARE(log.states, States{BarcodeScanner::Scanning});

        QVERIFY(finished.wait(EventWait::limitMs));
        // The scan ends before the long timer is due, so its value has to be waited for
        // separately.
        TRY_VERIFY(stateWhenLongPassed >= 0);
        QCOMPARE(stateWhenShortPassed, 1);
        // By then Aborting must have followed Scanning; with a limit of 5,000 the count would
        // still be 1.
        QVERIFY2(stateWhenLongPassed >= 2, qPrintable(QString::number(stateWhenLongPassed)));
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.first().at(0).value<QImage>().isNull());
        QCOMPARE(finished.first().at(1).toMap(), notFound);
        QCOMPARE(log.states, (States{BarcodeScanner::Scanning, BarcodeScanner::Aborting, BarcodeScanner::TimedOut}));

        // Stopping without a scan leaves the time-out shown.
        scanner.stopScanning();
        QCOMPARE(scanner.scanState(), BarcodeScanner::TimedOut);
    }

    void stopEndsTheScan()
    {
        BarcodeScanner scanner;
        StateLog log(&scanner);
        QSignalSpy finished(&scanner, &BarcodeScanner::decodingFinished);
        scanner.startScanning(10000);
        scanner.stopScanning();
        // Stopping only asks for the end: the call returns in Aborting, and decodingFinished
        // follows from the event loop.
        QCOMPARE(scanner.scanState(), BarcodeScanner::Aborting);
        QVERIFY(finished.wait(3000));
        QCOMPARE(finished.first().at(1).toMap(), notFound);
        QCOMPARE(log.states, (States{BarcodeScanner::Scanning, BarcodeScanner::Aborting, BarcodeScanner::Idle}));

        // A new scan may start once the last one has ended.
        scanner.startScanning(10000);
        QCOMPARE(scanner.scanState(), BarcodeScanner::Scanning);
        scanner.stopScanning();
        QVERIFY(finished.wait(3000));
    }

    void destroyingDuringAScanWaitsForTheWorker()
    {
        auto scanner = std::make_unique<BarcodeScanner>();
        QSignalSpy finished(scanner.get(), &BarcodeScanner::decodingFinished);
        scanner->startScanning(10000);
        // Gives the worker time to get going, so that destruction meets a running scan.
        QTest::qWait(20);
        scanner.reset();
        // Would deliver anything still queued. The spy outlives the scanner and keeps what it
        // recorded, so it can be read after the reset.
        QTest::qWait(20);
        QCOMPARE(finished.count(), 0);
    }

    void markerColour_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("changeCount");

        // Whatever the spelling, the colour reads back as # and six small hex digits.
        QTest::newRow("a colour name") << "red" << "#ff0000" << 1;
        QTest::newRow("hex in capitals") << "#ABCDEF" << "#abcdef" << 1;
        QTest::newRow("the same colour") << "#00ff00" << "#00ff00" << 0;
        // Text that names no colour leaves the old one, here the initial #00ff00, and sends no
        // signal.
        QTest::newRow("no colour") << "not a colour" << "#00ff00" << 0;
        QTest::newRow("empty") << "" << "#00ff00" << 0;
    }

    void markerColour()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QFETCH(int, changeCount);

        BarcodeScanner scanner;
        QSignalSpy changes(&scanner, &BarcodeScanner::markerColorChanged);
        scanner.setMarkerColor(written);
        QCOMPARE(scanner.markerColor(), read);
        QCOMPARE(changes.count(), changeCount);
    }

    void viewFinderMustBeAnItem()
    {
        BarcodeScanner scanner;
        QSignalSpy changes(&scanner, &BarcodeScanner::viewFinderItemChanged);
        QObject notAnItem;
        // The setter accepts any QObject, so the check happens at run time: a wrong type leaves
        // the property null and silent.
        scanner.setViewFinderItem(&notAnItem);
        QCOMPARE(scanner.viewFinderItem(), nullptr);
        QCOMPARE(changes.count(), 0);
    }
};

TELVARION_TEST(BarcodeScannerTest)
#include "BarcodeScannerTest.moc"
