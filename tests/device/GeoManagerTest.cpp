/*
 * Drives GeoManager with satellite fixes, cell tables written to disk and a settable list of
 * visible cells, and checks the position, the signals and their order. The manager gets its
 * position source from a factory in the options, which hands the test a pointer for delivering
 * fixes by hand. Fresh settings and a fresh directory are made before each test, and managers
 * built within one test share them, which is how restoring is checked. The cell table has to be
 * written before the manager that should use it is made.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "CellFiles.h"
#include "NmeaLog.h"
#include "TestPositionSource.h"
#include "device/position/GeoManager.h"
#include "storage/repositories/PositionRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>


class GeoManagerTest : public QObject
{
    Q_OBJECT

private:
    // Made anew by init(), so neither a saved position nor a cell table carries over to the next
    // test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    // Set by the source factory while a manager is being constructed. It turns null when the
    // source is destroyed, and a second manager replaces it.
    QPointer<TestPositionSource> m_source;
    QStringList m_events;

    // The defaults of one minute keep the periodic checks from firing during a short test. Tests
    // that want them pass a few milliseconds instead.
    GeoManagerOptions options(int gpsCheckMs = 60000, int cellMs = 60000)
    {
        GeoManagerOptions options;
        options.sourceFactory = [this](QObject *parent) {
            m_source = new TestPositionSource(parent);
            return m_source.data();
        };
        options.cellDataDir = m_dir->filePath(QStringLiteral("mls_data"));
        options.gpsCheckIntervalMs = gpsCheckMs;
        options.cellIntervalMs = cellMs;
        options.cellTiming = CellManagerTiming{30000, 3600000, 3600000};
        return options;
    }

    // Logs signal names in the order they arrive, so a test can compare whole sequences. Signals
    // sent before this call, such as those from the constructor, are not in the list.
    void record(GeoManager *manager)
    {
        connect(manager, &GeoManager::isActualChanged, this,
                [this](bool actual) { m_events << (actual ? "actual" : "not actual"); });
        connect(manager, &GeoManager::positionChanged, this, [this] { m_events << "position"; });
        connect(manager, &GeoManager::latitudeChanged, this, [this] { m_events << "latitude"; });
        connect(manager, &GeoManager::longitudeChanged, this, [this] { m_events << "longitude"; });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("mls_data")));
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("user.ini")),
                                                     m_dir->filePath(QStringLiteral("config.ini")));
        m_events.clear();
    }

    // The cell list is static, so it outlives the test and would be seen by the next manager.
    void cleanup() { QOfonoExtCellWatcher::setCells({}); }

    void everyFixOfAnNmeaLogReachesTheManager()
    {
        // A receiver's log, one fix a second, each as a GPRMC and a GPGGA sentence.
        const QList<QByteArray> latitudes = {"5545.1234", "5545.2234", "5545.3234"};
        QByteArray log;
        for (int i = 0; i < latitudes.size(); ++i) {
            const QByteArray time = "12000" + QByteArray::number(i) + ".00";
            log += NmeaLog::sentence("GPRMC," + time + ",A," + latitudes.at(i) + ",N,03737.0500,E,0.5,54.7,121226,,,A");
            log += NmeaLog::sentence("GPGGA," + time + "," + latitudes.at(i) + ",N,03737.0500,E,1,08,0.9,145.4,M,14.9,M,,");
        }
        GeoManagerOptions nmea = options();
        nmea.sourceIntervalMs = 0;
        nmea.sourceFactory = [log](QObject *parent) { return NmeaLog::replay(log, parent); };
        GeoManager manager(m_settings.get(), nullptr, nmea);
        QVERIFY(manager.isGpsStarted());

        // NMEA packs degrees and minutes together: 5545.1234 is 55 degrees and 45.1234 minutes, so
        // 55 + 45.1234 / 60, about 55.75206.
        QList<double> expected;
        for (const QByteArray &latitude : latitudes)
            expected.append(55 + latitude.mid(2).toDouble() / 60);
        // The first fix may come while the source starts, inside the constructor.
        QList<double> seen;
        if (qAbs(manager.latitude() - expected.first()) < 1e-9)
            seen.append(expected.first());
        // A latitude is added at its first sighting, so the two sentences of one second, or a
        // repeated signal, count once. The list keeps the order of arrival, so the comparison
        // below also fails if fixes come out of order.
        connect(&manager, &GeoManager::positionChanged, this, [&](const GeoStamp &stamp) {
            for (double latitude : qAsConst(expected)) {
                if (qAbs(stamp.latitude - latitude) < 1e-9 && !seen.contains(latitude))
                    seen.append(latitude);
            }
        });
        TRY_COMPARE(seen, expected);
        QCOMPARE(manager.latitude(), expected.last());
        QVERIFY(qAbs(manager.longitude() - (37 + 37.05 / 60)) < 1e-9);
        QVERIFY(manager.isActual());
    }

    void placesThePhoneByTheCellsWhenTheSatellitesFallSilent()
    {
        QVERIFY(CellFiles::write(m_dir->filePath(QStringLiteral("mls_data/cells.bin")),
                                 CellFiles::header() + CellFiles::record(0, 250, 1, 10, 1, 37.0, 55.0)
                                     + CellFiles::record(0, 250, 1, 10, 2, 38.0, 56.0)
                                     + CellFiles::record(0, 250, 1, 10, 3, 30.0, 50.0)));
        // Satellites are checked every 50 ms and cells every 150 ms, short enough for the switch
        // to cells to happen within the test.
        GeoManager manager(m_settings.get(), nullptr, options(50, 150));
        QVERIFY(manager.isGpsStarted());
        record(&manager);
        QOfonoExtCellWatcher::setCells(
            {CellFiles::lteCell(1, 20), CellFiles::lteCell(2, 60), CellFiles::lteCell(3, -7)});

        m_source->deliver(TestPositionSource::fix(54.0, 36.0));
        QCOMPARE(m_events, QStringList({"actual", "position"}));
        QVERIFY(manager.isActual());
        m_events.clear();

        // Longitude is the last signal of a cell estimate, so once it is there the whole sequence
        // can be compared.
        TRY_VERIFY(m_events.contains("longitude"));
        QCOMPARE(m_events, QStringList({"not actual", "actual", "position", "latitude", "longitude"}));
        // The mean of the cells weighted by signal: (20 * 55 + 60 * 56) / 80 = 55.75, and (20 * 37
        // + 60 * 38) / 80 = 37.75 for the longitude. The third cell has a negative signal and adds
        // nothing; its 50.0 and 30.0 would have pulled the result far away.
        QCOMPARE(manager.latitude(), 55.75);
        QCOMPARE(manager.longitude(), 37.75);
        QCOMPARE(manager.horizontalAccuracy(), 0.0);
        QCOMPARE(manager.groundSpeed(), 0.0);
        QVERIFY(manager.isActual());

        // Cell estimates repeat until the next fix, then stop.
        TRY_VERIFY(m_events.count("position") > 1);
        m_source->deliver(TestPositionSource::fix(54.0, 36.0));
        m_events.clear();
        // Shorter than the 50 ms satellite check, so the fix still counts. A latitude signal would
        // betray a cell estimate, as a delivered fix sent none in the first sequence above.
        QTest::qWait(40);
        QVERIFY(!m_events.contains("latitude"));
        QCOMPARE(manager.latitude(), 54.0);
    }

    void aCellEstimateStaysActualForItsPeriod()
    {
        QVERIFY(CellFiles::write(m_dir->filePath(QStringLiteral("mls_data/cells.bin")),
                                 CellFiles::header() + CellFiles::record(0, 250, 1, 10, 1, 37.0, 55.0)));
        QDateTime now = QDateTime::currentDateTime();
        GeoManagerOptions settings = options();
        // The clock reads the local variable by reference, so moving that variable moves the
        // manager's time without waiting. It is declared before the manager and so outlives it.
        settings.clock = [&now] { return now; };
        GeoManager manager(m_settings.get(), nullptr, settings);
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 20)});
        // Called by name through the meta-object. Manager and test share a thread, so the call has
        // run to its end when this returns.
        QMetaObject::invokeMethod(&manager, "updateCellGeoData");
        QVERIFY(manager.isActual());

        // The cell stays in sight with no signal: nothing to place the phone by.
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 0)});
        QSignalSpy actual(&manager, &GeoManager::isActualChanged);
        // The first cellTiming value, 30000 ms, is the limit: at exactly that age the estimate
        // still counts, and one millisecond more ends it. The coordinates stay after that; the
        // flag alone drops.
        now = now.addMSecs(30000);
        QMetaObject::invokeMethod(&manager, "updateCellGeoData");
        QVERIFY(manager.isActual());
        now = now.addMSecs(1);
        QMetaObject::invokeMethod(&manager, "updateCellGeoData");
        QVERIFY(!manager.isActual());
        QCOMPARE(actual.count(), 1);
        QCOMPARE(manager.latitude(), 55.0);
    }

    void cellsOutsideTheTableLeaveThePosition()
    {
        // A header without records loads as an empty table, so the visible cell has no coordinates
        // to offer. The satellite fix goes stale after the 20 ms check, yet its latitude must
        // remain.
        QVERIFY(CellFiles::write(m_dir->filePath(QStringLiteral("mls_data/cells.bin")), CellFiles::header()));
        GeoManager manager(m_settings.get(), nullptr, options(20));
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 20)});
        m_source->deliver(TestPositionSource::fix(54.0, 36.0));
        TRY_VERIFY(!manager.isActual());
        QCOMPARE(manager.latitude(), 54.0);
    }

    void restoresTheLastPositionOfTheRunBefore()
    {
        GeoStamp saved;
        {
            // This manager is destroyed at the end of the block, so the second one can learn the
            // position through the settings alone.
            GeoManager manager(m_settings.get(), nullptr, options());
            QCOMPARE(manager.geoStamp(), GeoStamp::defaultPosition());
            QVERIFY(!manager.isActual());
            m_source->deliver(TestPositionSource::fix(54.5, 36.5));
            saved = manager.geoStamp();
            QVERIFY(saved.gpsTimestamp.isValid());
        }
        QVERIFY(m_settings->lastGpsSystemTimestamp().isValid());

        GeoManager manager(m_settings.get(), nullptr, options());
        QCOMPARE(manager.geoStamp(), saved);
        // A restored position is old by nature: it has coordinates but does not count as actual
        // until something new arrives.
        QVERIFY(!manager.isActual());
        PositionRepository repository(&manager);
        const DevicePosition position = repository.currentPosition();
        QCOMPARE(position.latitude, 54.5);
        QCOMPARE(position.longitude, 36.5);
        QCOMPARE(position.horizontalAccuracy, 12.5);
        QCOMPARE(position.groundSpeed, 1.5);
        QVERIFY(!position.isActual);
    }

    void keepsBothSystemTimesAcrossRuns()
    {
        const QDateTime gpsTime = QDateTime::currentDateTime().addSecs(-200);
        const QDateTime cellTime = QDateTime::currentDateTime().addSecs(-100);
        // Both times lie in the past and differ, so a manager that wrote the current time, or
        // mixed up the two, would be noticed. The manager below gets no fix and no cells before it
        // is destroyed.
        REQUIRE_WRITTEN(m_settings->setLastGpsSystemTimestamp(gpsTime));
        REQUIRE_WRITTEN(m_settings->setLastCellSystemTimestamp(cellTime));
        { GeoManager manager(m_settings.get(), nullptr, options()); }
        QCOMPARE(m_settings->lastGpsSystemTimestamp(), gpsTime);
        QCOMPARE(m_settings->lastCellSystemTimestamp(), cellTime);
    }

    void stopTurnsBothFlagsOffOneAfterTheOther()
    {
        QVERIFY(CellFiles::write(m_dir->filePath(QStringLiteral("mls_data/cells.bin")),
                                 CellFiles::header() + CellFiles::record(0, 250, 1, 10, 1, 37.0, 55.0)));
        GeoManager manager(m_settings.get(), nullptr, options(60000, 60000));
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 20)});
        QSignalSpy started(&manager, &GeoManager::isGpsStartedChanged);
        m_source->deliver(TestPositionSource::fix(54.0, 36.0));
        QMetaObject::invokeMethod(&manager, "updateCellGeoData");
        // Connected after the fix and the cell estimate, so the list holds just what stopping
        // sends.
        record(&manager);

        manager.stopGps();
        // Satellites and cells each keep a flag of their own. With the first one off the other
        // still holds, so that signal says actual; the second one off brings not actual.
        QCOMPARE(m_events, QStringList({"actual", "not actual"}));
        QVERIFY(!manager.isGpsStarted());
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toBool(), false);

        manager.startGps();
        QCOMPARE(started.count(), 2);
        // Starting what already runs sends no signal, so the count stays at two: one for the stop,
        // one for the restart.
        manager.startGps();
        QCOMPARE(started.count(), 2);
    }
};

TELVARION_TEST(GeoManagerTest)
#include "GeoManagerTest.moc"
