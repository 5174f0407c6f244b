#include "EventWait.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"
#include "WithoutModules.h"

#include "device/barcode/BarcodeScanner.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// Without the decoding module a scan would read nothing until its time-out, like a code that will not
// read: the scanner says so when the scan starts instead. What the first look-up found stays for the
// process, so the case without the module runs in a child of this program whose module folder is empty.
class BarcodeScannerWithoutModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void aScanStartsWithoutAnErrorWhereCodesCanBeRead()
    {
        if (WithoutModules::inChild())
            QSKIP("the child has no module");
        QQuickItem viewFinder;
        BarcodeScanner scanner;
        scanner.setViewFinderItem(&viewFinder);
        QSignalSpy errors(&scanner, &BarcodeScanner::errorStringChanged);
        QSignalSpy finished(&scanner, &BarcodeScanner::decodingFinished);
        scanner.startScanning(60000);
        QCOMPARE(scanner.scanState(), BarcodeScanner::Scanning);
        QCOMPARE(scanner.errorString(), QString());
        scanner.stopScanning();
        QVERIFY(finished.wait(EventWait::limitMs));
        QCOMPARE(errors.count(), 0);
    }

    void passesInAChildWithoutTheModule()
    {
        if (WithoutModules::inChild())
            QSKIP("the child runs the case");
        QString output;
        QVERIFY2(WithoutModules::run(QStringLiteral("BarcodeScannerWithoutModuleTest"), &output), qPrintable(output));
        QVERIFY2(output.contains(
                     QStringLiteral("PASS   : BarcodeScannerWithoutModuleTest::aScanSaysAtOnceThatNoCodeCanBeRead()")),
                 qPrintable(output));
    }

    void aScanSaysAtOnceThatNoCodeCanBeRead()
    {
        if (!WithoutModules::inChild())
            QSKIP("runs in a child without the barcode module");
        QQuickItem viewFinder;
        BarcodeScanner scanner;
        scanner.setViewFinderItem(&viewFinder);
        QSignalSpy errors(&scanner, &BarcodeScanner::errorStringChanged);
        QSignalSpy finished(&scanner, &BarcodeScanner::decodingFinished);
        QSignalSpy states(&scanner, &BarcodeScanner::scanStateChanged);
        MessageCatcher catcher;

        scanner.startScanning(60000);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(scanner.errorString(),
                 QStringLiteral("Сканирование недоступно: на устройстве не удалось загрузить распознавание кодов"));
        // The scan ends within the call, as one that found nothing; no scan runs on.
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.first().at(0).value<QImage>().isNull());
        QCOMPARE(finished.first().at(1).toMap(), (QVariantMap{{"ok", false}, {"text", ""}, {"format", ""}}));
        QCOMPARE(scanner.scanState(), BarcodeScanner::Idle);
        QCOMPARE(states.count(), 0);
        QVERIFY(catcher.contains(QStringLiteral("Barcodes cannot be read: the module libtelvarion_barcode.so was not found")));

        // Each start says it; the text stays as it was.
        scanner.startScanning(60000);
        QCOMPARE(finished.count(), 2);
        QCOMPARE(errors.count(), 1);
    }
};

TELVARION_TEST(BarcodeScannerWithoutModuleTest)
#include "BarcodeScannerWithoutModuleTest.moc"
