/*
 * Draws barcodes in memory and checks what Decoder makes of them: text, format number, format name
 * and corner points, plus the result for a picture without a code. Further tables cover
 * formatName() beyond its range, and the grey conversion and row access of ImageSource, which are
 * tested without decoding. A second class covers a missing decoding module: its first case starts
 * this program again as a child, and its second does its work only there.
 */
#include "MessageCatcher.h"
#include "TestRegistry.h"
#include "WithoutModules.h"

#include "TestBarcodes.h"
#include "device/barcode/Decoder.h"
#include "device/barcode/ImageSource.h"

#include <QTest>

Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

class BarcodeDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEachFormatUnderItsName_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");

        using F = ZXing::BarcodeFormat;
        // Number and name are both compared with the result, so renumbering the formats breaks
        // these rows even where the code is still read.
        QTest::newRow("QR") << F::QRCode << "HELLO" << "HELLO" << 12 << "QR_CODE";
        QTest::newRow("Aztec") << F::Aztec << "HELLO" << "HELLO" << 1 << "AZTEC";
        QTest::newRow("Data Matrix") << F::DataMatrix << "HELLO" << "HELLO" << 6 << "DATA_MATRIX";
        QTest::newRow("PDF417") << F::PDF417 << "HELLO" << "HELLO" << 11 << "PDF_417";
        QTest::newRow("EAN-13") << F::EAN13 << "5901234123457" << "5901234123457" << 8 << "EAN_13";
        QTest::newRow("EAN-8") << F::EAN8 << "96385074" << "96385074" << 7 << "EAN_8";
        // A UPC-A symbol is an EAN-13 one with a leading zero; the result must still be the twelve
        // digits under UPC_A, not thirteen under EAN_13.
        QTest::newRow("UPC-A") << F::UPCA << "012345678905" << "012345678905" << 15 << "UPC_A";
        QTest::newRow("UPC-E") << F::UPCE << "01234565" << "01234565" << 16 << "UPC_E";
        QTest::newRow("Code 128") << F::Code128 << "TELVARION-128" << "TELVARION-128" << 5 << "CODE_128";
        QTest::newRow("Code 39") << F::Code39 << "TELV39" << "TELV39" << 3 << "CODE_39";
        QTest::newRow("Code 93") << F::Code93 << "TELV93" << "TELV93" << 4 << "CODE_93";
        // ITF codes digits in pairs, so the text needs an even length.
        QTest::newRow("ITF") << F::ITF << "12345678" << "12345678" << 9 << "ITF";
        // Codabar's start and stop letters are not part of the text.
        QTest::newRow("Codabar") << F::Codabar << "A123456B" << "123456" << 2 << "CODABAR";
    }

    void readsEachFormatUnderItsName()
    {
        QFETCH(ZXing::BarcodeFormat, writer);
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(int, format);
        QFETCH(QString, name);

        // One-dimensional codes are drawn 400 by 120, the others 400 by 400.
        const bool linear = ZXing::BarcodeFormats(ZXing::BarcodeFormat::LinearCodes).testFlag(writer);
        const QImage code = TestBarcodes::make(writer, text.toStdString(), 400, linear ? 120 : 400);
        Decoder decoder;
        const Decoder::Result result = decoder.decode(code);
        QVERIFY(result.isValid());
        QCOMPARE(result.text(), read);
        QCOMPARE(result.format(), format);
        QCOMPARE(result.formatName(), name);
        // Linear codes must give four points as well, each within the drawn picture.
        QCOMPARE(result.points().size(), 4);
        for (const QPointF &point : result.points())
            QVERIFY2(QRectF(code.rect()).contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    void pictureWithoutCodeGivesTheInvalidResult()
    {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The temporary painter ends with this statement, which releases the picture before it is
        // decoded. The black block gives the picture edges that form no code.
        QPainter(&picture).fillRect(20, 20, 60, 30, Qt::black);
        Decoder decoder;
        const Decoder::Result result = decoder.decode(picture);
        QVERIFY(!result.isValid());
        QCOMPARE(result.text(), QString());
        QCOMPARE(result.formatName(), QString());
        QCOMPARE(result.format(), 0);
        QVERIFY(result.points().isEmpty());
        // A null image has no pixels to read and must end in an invalid result too.
        QVERIFY(!decoder.decode(QImage()).isValid());
    }

    void formatNames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");

        // Names exist for 1 to 18; 0, 19 and -1 lie just outside and give an empty name.
        QTest::newRow("none") << 0 << "";
        QTest::newRow("first") << 1 << "AZTEC";
        QTest::newRow("RSS expanded") << 14 << "RSS_EXPANDED";
        QTest::newRow("extension") << 17 << "UPC_EAN_EXTENSION";
        QTest::newRow("last") << 18 << "ASSUME_GS1";
        QTest::newRow("beyond") << 19 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void formatNames()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QCOMPARE(Decoder::formatName(format), name);
    }

    void greyIsTheMeanOfTheChannels_data()
    {
        QTest::addColumn<QImage::Format>("imageFormat");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("grey");

        QTest::newRow("32-bit white") << QImage::Format_RGB32 << QColor(Qt::white) << 255;
        // (255 + 0 + 0) / 3 is 85, whereas a weighted grey such as qGray() gives 87; white cannot
        // tell the two apart.
        QTest::newRow("32-bit red") << QImage::Format_RGB32 << QColor(Qt::red) << 85;
        QTest::newRow("alpha is ignored") << QImage::Format_ARGB32 << QColor(255, 255, 255, 0) << 255;
        QTest::newRow("8-bit grey white") << QImage::Format_Grayscale8 << QColor(Qt::white) << 255;
        QTest::newRow("indexed red") << QImage::Format_Indexed8 << QColor(Qt::red) << 85;
        // (10 + 20 + 31) / 3 is 20.33, cut to 20.
        QTest::newRow("24-bit, rounded down") << QImage::Format_RGB888 << QColor(10, 20, 31) << 20;
    }

    void greyIsTheMeanOfTheChannels()
    {
        QFETCH(QImage::Format, imageFormat);
        QFETCH(QColor, colour);
        QFETCH(int, grey);

        QImage picture(3, 2, imageFormat);
        // An indexed image has no colours until it gets a table. With this single entry the pixels
        // hold index 0, so a grey of 85 proves that the table was looked up.
        if (imageFormat == QImage::Format_Indexed8)
            picture.setColorTable({colour.rgba()});
        picture.fill(colour);
        const ImageSource source(picture);
        // One byte per pixel, 3 times 2, though QImage pads its rows: an 8-bit row of 3 pixels
        // takes 4 bytes, so copying raw scan lines would give 8.
        QCOMPARE(source.getMatrix(), QByteArray(6, static_cast<char>(grey)));
        // The far corner, opaque even where the source had alpha 0.
        QCOMPARE(source.greyImage().pixel(2, 1), qRgba(grey, grey, grey, 255));
    }

    void getRowReusesOnlyAnArrayOfTheWidth()
    {
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const ImageSource source(picture);

        // An array of 3 bytes does not fit a row of 4, so a full row must come back with none of
        // the old x bytes in it.
        const QByteArray wrong = source.getRow(1, QByteArray(3, 'x'));
        QCOMPARE(wrong, QByteArray(4, static_cast<char>(255)));

        QByteArray fitting(4, 'x');
        // Taken before the move, and through constData(), which does not detach. Moving leaves no
        // second reference to the array; a shared one would be copied on writing and the address
        // would differ.
        const char *buffer = fitting.constData();
        const QByteArray filled = source.getRow(0, std::move(fitting));
        QCOMPARE(filled.constData(), buffer);
        QCOMPARE(filled, QByteArray(4, static_cast<char>(255)));
    }
};

// The decoding library is a module loaded by the first decoded frame, and what that first look-up found
// stays for the process: the case runs in a child of this program whose module folder is empty.
class BarcodeDecoderWithoutModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void passesInAChildWithoutTheModule()
    {
        // Keeps the child from starting a child of its own.
        if (WithoutModules::inChild())
            QSKIP("the child runs the case");
        QString output;
        QVERIFY2(WithoutModules::run(QStringLiteral("BarcodeDecoderWithoutModuleTest"), &output), qPrintable(output));
        // A skipped case does not fail a test run, so the child's output must also name the case
        // as passed.
        QVERIFY2(output.contains(QStringLiteral("PASS   : BarcodeDecoderWithoutModuleTest::aCodeIsNotReadAndTheReasonIsLoggedOnce()")),
                 qPrintable(output));
    }

    void aCodeIsNotReadAndTheReasonIsLoggedOnce()
    {
        if (!WithoutModules::inChild())
            QSKIP("runs in a child without the barcode module");
        // readsEachFormatUnderItsName() reads the same QR picture, so a failure here comes from
        // the module and not from the drawing.
        const QImage code = TestBarcodes::make(ZXing::BarcodeFormat::QRCode, "HELLO", 400, 400);
        // Set up before the first decode, which is when the warning is logged. Two separate
        // decoders must share that one warning.
        MessageCatcher catcher;
        Decoder decoder;
        QVERIFY(!decoder.decode(code).isValid());
        QVERIFY(!Decoder().decode(code).isValid());
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QVERIFY(catcher.contains(QStringLiteral("Barcodes cannot be read: the module libtelvarion_barcode.so was not found")));
    }
};

TELVARION_TEST(BarcodeDecoderTest)
TELVARION_TEST(BarcodeDecoderWithoutModuleTest)
#include "BarcodeDecoderTest.moc"
