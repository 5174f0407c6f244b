/*
 * Checks how OfflineGeoProvider reads its binary cell table, looks up cells by radio, network,
 * area and cell number, and writes the table out as CSV. Each test builds the bytes of a file,
 * loads them into a new provider and asks it for coordinates, so what was refused or dropped shows
 * up as a missing cell.
 */
#include "TestRegistry.h"

#include "CellFiles.h"
#include "device/position/OfflineGeoProvider.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class OfflineCellTableTest : public QObject
{
    Q_OBJECT

private:
    // One directory for all tests of the class, hence the different file name in each of them.
    QTemporaryDir m_dir;

    std::string path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }

private slots:
    void readsOnlyShortRecordFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loaded");

        const QByteArray one = CellFiles::record(0, 250, 1, 10, 1, 37.0, 55.0);
        QTest::newRow("short records") << CellFiles::header() + one << true;
        QTest::newRow("header only is an empty table") << CellFiles::header() << true;
        // Same four letters reversed, as a writer of the opposite byte order would leave them.
        QTest::newRow("magic in the other byte order") << CellFiles::header("ovuZ") + one << false;
        QTest::newRow("full records are not read") << CellFiles::header("Zuvo", 1) + one << false;
        QTest::newRow("unknown kind") << CellFiles::header("Zuvo", 3) + one << false;
        // Five bytes: the magic and one more, short of the eight that a header takes.
        QTest::newRow("cut inside the header") << QByteArray("Zuvo\x02") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void readsOnlyShortRecordFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QVERIFY(CellFiles::write(QString::fromStdString(path("cells.bin")), content));

        OfflineGeoProvider provider;
        QCOMPARE(provider.readBinFile(path("cells.bin")), loaded);
        // The header is 8 bytes long, so a file of just that size loads but holds no cell. Refused
        // files must not leave any record behind either.
        QCOMPARE(provider.getOneCellCoords(UniqueCellId(0, 250, 1, 10, 1)).has_value(),
                 loaded && content.size() > 8);
    }

    void missingFileLoadsNothing()
    {
        OfflineGeoProvider provider;
        QVERIFY(!provider.readBinFile(path("absent.bin")));
        // With nothing loaded, saving fails and must not leave an empty file on the disk.
        QVERIFY(!provider.saveCsvFile(path("absent.csv")));
        QVERIFY(!QFile::exists(QString::fromStdString(path("absent.csv"))));
    }

    void firstRecordOfAKeyWinsAndACutRecordIsDropped()
    {
        const QByteArray cut = CellFiles::record(1, 250, 2, 20, 7, 30.0, 50.0).left(20);
        QVERIFY(CellFiles::write(QString::fromStdString(path("dup.bin")),
                                 CellFiles::header() + CellFiles::record(2, 250, 1, 10, 5, 37.5, 55.5)
                                     + CellFiles::record(2, 250, 1, 10, 5, 40.0, 60.0) + cut));

        OfflineGeoProvider provider;
        QVERIFY(provider.readBinFile(path("dup.bin")));
        // The radio goes in by name here and as the number 2 in the file, so the lookup also ties
        // the two together.
        const auto first = provider.getOneCellCoords(UniqueCellId(UniqueCellId::radioFromString("UMTS"), 250, 1, 10, 5));
        QVERIFY(first);
        QCOMPARE(first->lon, 37.5);
        QCOMPARE(first->lat, 55.5);
        QVERIFY(!provider.getOneCellCoords(UniqueCellId(1, 250, 2, 20, 7)));
        // Nor as the zeroed cell the missing bytes would have made.
        QVERIFY(!provider.getOneCellCoords(UniqueCellId(1, 250, 2, 20, 0)));
    }

    void radioNamesMapToTheFileNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("radio");
        QTest::newRow("LTE") << "LTE" << 0;
        QTest::newRow("GSM") << "GSM" << 1;
        QTest::newRow("UMTS") << "UMTS" << 2;
        // A name that is not known falls back to 0, the same number as LTE.
        QTest::newRow("unknown") << "CDMA" << 0;
    }

    void radioNamesMapToTheFileNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, radio);
        QCOMPARE(int(UniqueCellId::radioFromString(name.toStdString())), radio);
    }

    void csvKeepsItsColumnsForAnUnknownRadio()
    {
        // Radio 3 has no name, so the CSV shows the bare number in its first column instead of
        // leaving it blank. Both coordinates are exact binary fractions, so they print without
        // rounding noise.
        QVERIFY(CellFiles::write(QString::fromStdString(path("csv.bin")),
                                 CellFiles::header() + CellFiles::record(3, 250, 1, 10, 9, 37.25, 55.125)));
        OfflineGeoProvider provider;
        QVERIFY(provider.readBinFile(path("csv.bin")));
        QVERIFY(provider.getOneCellCoords(UniqueCellId(3, 250, 1, 10, 9)));
        QVERIFY(provider.saveCsvFile(path("cells.csv")));

        QFile csv(QString::fromStdString(path("cells.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(), QByteArray("radio,mcc,net,area,cell,lon,lat\n3,250,1,10,9,37.25,55.125\n"));
    }
};

TELVARION_TEST(OfflineCellTableTest)
#include "OfflineCellTableTest.moc"
