/*
 * Drives a QtGeoSource with hand-made fixes and errors and checks the two streams it emits: raw
 * positions as they arrive, and smoothed ones published only after enough movement. The source
 * takes a factory for the positioning backend, and factory() keeps the fake it makes in m_source,
 * so a test can push data in from the device side. A test that delivers fixes therefore constructs
 * and starts the source first, attaches its spies, and delivers last. The closing tests separate
 * errors that undo a start from errors that are merely logged.
 */
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "TestPositionSource.h"
#include "device/position/QtGeoSource.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

/** A source that refuses access the moment it is started. */
class RefusingPositionSource : public TestPositionSource
{
public:
    using TestPositionSource::TestPositionSource;
    // Fails inside the start call itself, so the object under test has to handle the error before
    // its own start() returns.
    void startUpdates() override { fail(AccessError); }
};

} // namespace

class QtGeoSourceTest : public QObject
{
    Q_OBJECT

private:
    // Does not own the source, which is made with the parent the factory receives; it reads null
    // once that source is destroyed.
    QPointer<TestPositionSource> m_source;

    PositionSourceFactory factory()
    {
        // Captures this, so the test object must outlive the factory. A further call would point
        // m_source at the newer source.
        return [this](QObject *parent) {
            m_source = new TestPositionSource(parent);
            return m_source.data();
        };
    }

private slots:
    void publishesSmoothedFixesOnlyPastTheMinimumDistance()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        QVERIFY(source.isStarted());
        QVERIFY(m_source->running);
        QCOMPARE(m_source->updateInterval(), 10000);
        QSignalSpy smoothed(&source, &QtGeoSource::updatePosition);
        QSignalSpy raw(&source, &QtGeoSource::positionUpdated);
        QSignalSpy alive(&source, &QtGeoSource::restartCheckTimer);

        // Nothing has been published yet, so the first fix goes out on the smoothed signal without
        // a distance to pass.
        m_source->deliver(TestPositionSource::fix(55.0, 37.0));
        QCOMPARE(smoothed.count(), 1);
        // About 33 and 55 metres away: within 100 m of the published point.
        m_source->deliver(TestPositionSource::fix(55.0003, 37.0));
        m_source->deliver(TestPositionSource::fix(55.0005, 37.0));
        QCOMPARE(smoothed.count(), 1);
        // The distance limit holds back the smoothed signal alone: all three valid fixes count as
        // raw positions and as signs of life.
        QCOMPARE(raw.count(), 3);
        QCOMPARE(alive.count(), 3);
        QCOMPARE(raw.last().first().value<GeoStamp>().latitude, 55.0005);

        // Forgets the published point, so the next fix goes out although it repeats a position
        // that was just held back.
        source.resetLastCoordinate();
        m_source->deliver(TestPositionSource::fix(55.0005, 37.0));
        QCOMPARE(smoothed.count(), 2);
        const auto stamp = smoothed.last().first().value<GeoStamp>();
        // The estimate may still trail the fix, so it is held only to 0.001 degree, about 111 m of
        // latitude.
        QVERIFY(std::abs(stamp.latitude - 55.0005) < 0.001);
        QCOMPARE(stamp.horizontalAccuracy, 12.5);
        QCOMPARE(stamp.groundSpeed, 1.5);
    }

    void theSmoothedEstimateKeepsEveryDigitOfTheFirstFix()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        QSignalSpy smoothed(&source, &QtGeoSource::updatePosition);
        // The filter starts at rest on its first fix: its estimate is that fix, to the last digit.
        m_source->deliver(TestPositionSource::fix(55.7532433333, 37.6214233333));
        QCOMPARE(smoothed.count(), 1);
        // QCOMPARE allows doubles to differ by about one part in 10^12, here some 6e-11 degrees,
        // so a slip in the tenth decimal or a detour through float fails.
        QCOMPARE(smoothed.first().first().value<GeoStamp>().latitude, 55.7532433333);
        QCOMPARE(smoothed.first().first().value<GeoStamp>().longitude, 37.6214233333);
    }

    void aFarJumpIsPublishedAtTheFixItself()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        QSignalSpy smoothed(&source, &QtGeoSource::updatePosition);
        m_source->deliver(TestPositionSource::fix(55.0, 37.0));
        // About 22 km north: the filter lags hundreds of metres behind.
        m_source->deliver(TestPositionSource::fix(55.2, 37.0));
        QCOMPARE(smoothed.count(), 2);
        // An exact 55.2 shows that the lagging estimate was passed over in favour of the fix.
        QCOMPARE(smoothed.last().first().value<GeoStamp>().latitude, 55.2);
        QCOMPARE(smoothed.last().first().value<GeoStamp>().longitude, 37.0);
    }

    void aSecondStartDeliversEveryFixOnce()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        source.start();
        QSignalSpy smoothed(&source, &QtGeoSource::updatePosition);
        QSignalSpy raw(&source, &QtGeoSource::positionUpdated);
        m_source->deliver(TestPositionSource::fix(55.0, 37.0));
        // The raw count is the telling one: a doubled smoothed position could be swallowed by the
        // distance limit, a doubled raw one could not.
        QCOMPARE(raw.count(), 1);
        QCOMPARE(smoothed.count(), 1);
    }

    void aFixWithoutAccuracyOrSpeedGivesMinusOneOnBothPaths()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        QSignalSpy smoothed(&source, &QtGeoSource::updatePosition);
        QSignalSpy raw(&source, &QtGeoSource::positionUpdated);
        m_source->deliver(TestPositionSource::fix(55.0, 37.0, false));
        QCOMPARE(smoothed.count(), 1);
        QCOMPARE(raw.count(), 1);
        for (const GeoStamp &stamp : {smoothed.first().first().value<GeoStamp>(), raw.first().first().value<GeoStamp>()}) {
            QCOMPARE(stamp.horizontalAccuracy, -1.0);
            QCOMPARE(stamp.groundSpeed, -1.0);
        }
    }

    void anInvalidFixReachesOnlyTheRawPathWithTheCurrentTime()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        QSignalSpy smoothed(&source, &QtGeoSource::updatePosition);
        QSignalSpy raw(&source, &QtGeoSource::positionUpdated);
        QSignalSpy alive(&source, &QtGeoSource::restartCheckTimer);
        const QDateTime before = QDateTime::currentDateTime();
        m_source->deliver(QGeoPositionInfo());
        QCOMPARE(smoothed.count(), 0);
        // An invalid fix is no sign of life, so the check timer is left to run on.
        QCOMPARE(alive.count(), 0);
        QCOMPARE(raw.count(), 1);
        QVERIFY(raw.first().first().value<GeoStamp>().gpsTimestamp >= before);
    }

    void startsUnlessTheSourceFailsOnceStarted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("started");
        QTest::newRow("no source") << 0 << false;
        // Qt's NMEA source says UnknownSourceError until it has read a sentence.
        QTest::newRow("in error before it starts") << 1 << true;
        QTest::newRow("refused once started") << 2 << false;
    }

    void startsUnlessTheSourceFailsOnceStarted()
    {
        QFETCH(int, kind);
        QFETCH(bool, started);
        // The return type is spelled out because the branches return nullptr and two different
        // pointer types, which a lambda cannot deduce to one.
        QtGeoSource source(10000, nullptr, [kind](QObject *parent) -> QGeoPositionInfoSource * {
            if (kind == 0)
                return nullptr;
            if (kind == 1) {
                auto *made = new TestPositionSource(parent);
                // Fails before the source is handed over, so no one hears the signal and only the
                // stored error remains to be seen.
                made->fail(QGeoPositionInfoSource::UnknownSourceError);
                return made;
            }
            return new RefusingPositionSource(parent);
        });
        // Attached before start(), since the refusal arrives during that call.
        QSignalSpy stopped(&source, &QtGeoSource::stoppedOnError);
        source.start();
        QCOMPARE(source.isStarted(), started);
        QCOMPARE(stopped.count(), kind == 2 ? 1 : 0);
    }

    void aClosedSourceIsReportedAndKeepsRunning()
    {
        QtGeoSource source(10000, nullptr, factory());
        source.start();
        MessageCatcher catcher;
        m_source->fail(QGeoPositionInfoSource::ClosedError);
        // The 1 is the numeric value of ClosedError in Qt's enum.
        QVERIFY(catcher.contains(QStringLiteral("GOT ERROR! 1")));
        QVERIFY(catcher.contains(QStringLiteral("GPS датчик отключен")));
        QVERIFY(source.isStarted());
    }
};

TELVARION_TEST(QtGeoSourceTest)
#include "QtGeoSourceTest.moc"
