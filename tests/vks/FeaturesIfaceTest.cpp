/*
 * Tests the device figures and volume reports of `FeaturesIface` against fake D-Bus services. The
 * device information and volume key fakes are set up by name, while the main volume sits on a peer
 * server reached through a socket address given to the constructor. Figures are asked for at
 * construction and arrive later, so tests poll with `TRY_` macros before comparing. A volume key
 * signal makes the object ask for the step values and then emit `setAudioVolume`. The last test
 * holds the replies back to show that nothing waits for them.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "vks/features/FeaturesIface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString DeviceInfoService = QStringLiteral("ru.omp.deviceinfo");
const QString DeviceInfoPath = QStringLiteral("/ru/omp/deviceinfo/Features");
const QString DeviceInfoInterface = QStringLiteral("ru.omp.deviceinfo.Features");

// Sets up all five replies before handing the service over. It serves for as long as the caller
// keeps the pointer. The camera figures 12.5 and 8.0 are exact in binary, so the tests can compare
// them as floats.
std::unique_ptr<FakeDBusService> deviceInfo(quint64 total, quint64 free, const QString &screen)
{
    auto service = std::make_unique<FakeDBusService>(DeviceInfoService, DeviceInfoPath, DeviceInfoInterface);
    service->setReply(QStringLiteral("getRamTotalSize"), {QVariant::fromValue<qulonglong>(total)});
    service->setReply(QStringLiteral("getRamFreeSize"), {QVariant::fromValue<qulonglong>(free)});
    service->setReply(QStringLiteral("getScreenResolution"), {screen});
    service->setReply(QStringLiteral("getMainCameraResolution"), {12.5});
    service->setReply(QStringLiteral("getFrontalCameraResolution"), {8.0});
    return service;
}

} // namespace

class FeaturesIfaceTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_busDir;
    // Created by whichever volume test first needs it and then shared by later rows, so each user
    // must set the properties it relies on. Declared after `m_busDir` so that it is destroyed
    // before the directory that holds its socket.
    std::unique_ptr<FakeDBusService> m_mainVolume;

private slots:
    void readsDeviceFiguresOnce_data()
    {
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("free");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<quint64>("used");
        QTest::addColumn<QSize>("resolution");

        QTest::newRow("width and height") << quint64(4000) << quint64(1500) << "720x1440" << quint64(2500)
                                          << QSize(720, 1440);
        // 4000 - 5000 would wrap round to a huge unsigned number; the expected result is 0 used.
        QTest::newRow("free above total") << quint64(4000) << quint64(5000) << "720x1440" << quint64(0)
                                          << QSize(720, 1440);
        // Anything but exactly two sides gives the invalid size -1 x -1. A lone "x" does split
        // into two sides, both empty, and each reads as 0, hence the valid-looking 0 x 0 in the
        // last row.
        QTest::newRow("one side") << quint64(1) << quint64(1) << "720" << quint64(0) << QSize(-1, -1);
        QTest::newRow("three sides") << quint64(1) << quint64(0) << "720x1440x1" << quint64(1) << QSize(-1, -1);
        QTest::newRow("no digits") << quint64(0) << quint64(0) << "x" << quint64(0) << QSize(0, 0);
    }

    // The audio address leads nowhere on purpose: the device figures must arrive without it.
    void readsDeviceFiguresOnce()
    {
        QFETCH(quint64, total);
        QFETCH(quint64, free);
        QFETCH(QString, screen);
        QFETCH(quint64, used);
        QFETCH(QSize, resolution);

        const auto service = deviceInfo(total, free, screen);
        QVERIFY(service->isServing());
        const FeaturesIface features(nullptr, QStringLiteral("unix:path=/nonexistent/bus"));

        // Answered in the order asked: the front camera comes last.
        TRY_VERIFY(features.available());
        TRY_COMPARE(features.frontCameraResolution(), 8.0f);
        QCOMPARE(features.ramTotalSize(), total);
        QCOMPARE(features.ramFreeSize(), free);
        QCOMPARE(features.ramUsedSize(), used);
        QCOMPARE(features.screenResolution(), resolution);
        QCOMPARE(features.backCameraResolution(), 12.5f);
        // The free size has been read directly and is also needed for the used size, yet the
        // service was asked once: the getters answer from stored values.
        QCOMPARE(service->callCount(QStringLiteral("getRamFreeSize")), 1);
    }

    // There is no event to poll for when nothing should happen, so a fixed wait is used before
    // checking that every figure kept its starting value.
    void withoutTheServiceEverythingIsZero()
    {
        const FeaturesIface features(nullptr, QStringLiteral("unix:path=/nonexistent/bus"));
        // Time for the refusals to come back.
        QTest::qWait(100);
        QVERIFY(!features.available());
        QCOMPARE(features.ramTotalSize(), quint64(0));
        QCOMPARE(features.ramUsedSize(), quint64(0));
        QCOMPARE(features.screenResolution(), QSize(-1, -1));
        QCOMPARE(features.backCameraResolution(), 0.0f);
    }

    void volumeKeysReportTheMainVolume_data()
    {
        QTest::addColumn<bool>("audioBus");
        QTest::addColumn<QVariant>("stepCount");
        QTest::addColumn<QVariant>("currentStep");
        QTest::addColumn<QString>("key");
        QTest::addColumn<float>("volume");

        // Steps count from 0, so the volume is the step divided by the count less one: 6 of 12
        // steps gives 6 / 11, and step 15 of 16 gives exactly 1.
        QTest::newRow("a middle step") << true << QVariant(12u) << QVariant(6u) << "volumeUpPressed" << 6.0f / 11.0f;
        QTest::newRow("the top step") << true << QVariant(16u) << QVariant(15u) << "volumeDownPressed" << 1.0f;
        QTest::newRow("steps as texts") << true << QVariant("12") << QVariant("3") << "volumeUpPressed" << 3.0f / 11.0f;
        QTest::newRow("a text that is no number") << true << QVariant(12u) << QVariant("loud") << "volumeUpPressed"
                                                  << 0.0f;
        // A count of 1 would make the divisor 0. The count is then taken as 12, so step 1 gives 1
        // / 11; a missing count in a later row is treated the same way, giving 5 / 11.
        QTest::newRow("one step counts as unreadable") << true << QVariant(1u) << QVariant(1u) << "volumeUpPressed"
                                                       << 1.0f / 11.0f;
        // 40 / 11 is above full volume and is capped at 1.
        QTest::newRow("a step beyond the top") << true << QVariant(12u) << QVariant(40u) << "volumeUpPressed" << 1.0f;
        QTest::newRow("no step count") << true << QVariant() << QVariant(5u) << "volumeUpPressed" << 5.0f / 11.0f;
        // The key press is still reported when the audio server cannot be reached, with volume 0.
        QTest::newRow("no audio bus") << false << QVariant() << QVariant() << "volumeUpPressed" << 0.0f;
    }

    void volumeKeysReportTheMainVolume()
    {
        QFETCH(bool, audioBus);
        QFETCH(QVariant, stepCount);
        QFETCH(QVariant, currentStep);
        QFETCH(QString, key);
        QFETCH(float, volume);

        // One audio server for all rows: a peer server is not torn down before the process ends (Qt D-Bus
        // races its own bus thread there), so its address stays taken.
        QString address = QStringLiteral("unix:path=") + m_busDir.filePath(QStringLiteral("absent"));
        if (audioBus) {
            if (!m_mainVolume) {
                m_mainVolume = FakeDBusService::peerServer(
                    QStringLiteral("unix:path=") + m_busDir.filePath(QStringLiteral("bus")),
                    QStringLiteral("/com/meego/mainvolume2"), QStringLiteral("com.Meego.MainVolume2"));
            }
            QVERIFY(m_mainVolume->isServing());
            address = QStringLiteral("unix:path=") + m_busDir.filePath(QStringLiteral("bus"));
            // Set for every row, even to an invalid QVariant, because the shared server would
            // otherwise still hold the previous row's values.
            m_mainVolume->setProperty(QStringLiteral("StepCount"), stepCount);
            m_mainVolume->setProperty(QStringLiteral("CurrentStep"), currentStep);
        }
        FakeDBusService keys(QStringLiteral("org.nemomobile.lipstick"),
                             QStringLiteral("/org/nemomobile/lipstick/VolumeKeys"),
                             QStringLiteral("org.nemomobile.lipstick.VolumeKeys"));
        QVERIFY(keys.isServing());

        FeaturesIface features(nullptr, address);
        QSignalSpy spy(&features, &FeaturesIface::setAudioVolume);
        // The signal may be sent only after the key subscription has reached the daemon; a signal
        // sent earlier would be lost and the spy would stay at 0.
        roundTrip();

        keys.emitSignal(key);
        TRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toFloat(), volume);
        // Leaves time for a second report to turn up, since one key press must give exactly one.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
    }

    void servicesThatHangHoldNothingUp_data()
    {
        QTest::addColumn<bool>("answerLate");
        QTest::newRow("they answer late") << true;
        QTest::newRow("they never answer") << false;
    }

    // Both fakes take calls but keep their answers back. The object must still become available,
    // send all its questions and keep its starting figures. Afterwards the answers either arrive
    // late and are used, or arrive after the object has been destroyed.
    void servicesThatHangHoldNothingUp()
    {
        QFETCH(bool, answerLate);
        auto service = deviceInfo(4000, 1500, QStringLiteral("720x1440"));
        QVERIFY(service->isServing());
        service->holdReplies();
        // Repeated from the volume key test because this slot can also be run alone, when no
        // earlier row has created the server.
        if (!m_mainVolume) {
            m_mainVolume = FakeDBusService::peerServer(
                QStringLiteral("unix:path=") + m_busDir.filePath(QStringLiteral("bus")),
                QStringLiteral("/com/meego/mainvolume2"), QStringLiteral("com.Meego.MainVolume2"));
        }
        QVERIFY(m_mainVolume->isServing());
        m_mainVolume->setProperty(QStringLiteral("StepCount"), 12u);
        m_mainVolume->setProperty(QStringLiteral("CurrentStep"), 6u);
        m_mainVolume->holdReplies();
        FakeDBusService keys(QStringLiteral("org.nemomobile.lipstick"),
                             QStringLiteral("/org/nemomobile/lipstick/VolumeKeys"),
                             QStringLiteral("org.nemomobile.lipstick.VolumeKeys"));
        QVERIFY(keys.isServing());

        // Every answer is held until the end: a question that waited for its answer would get only its
        // time-out's failure, and the figures and the volume released late would never arrive.
        auto features = std::make_unique<FeaturesIface>(
            nullptr, QStringLiteral("unix:path=") + m_busDir.filePath(QStringLiteral("bus")));
        QSignalSpy volumes(features.get(), &FeaturesIface::setAudioVolume);
        TRY_VERIFY(features->available());
        // All five questions are outstanding at once, so none of them waited for the answer to the
        // one before.
        TRY_COMPARE(service->heldCount(), 5);
        QCOMPARE(features->ramTotalSize(), quint64(0));
        QCOMPARE(features->screenResolution(), QSize(-1, -1));

        roundTrip();
        // Questions may already be held from construction, so only growth beyond this number shows
        // that the key press caused a new one.
        const int asked = m_mainVolume->heldCount();
        keys.emitSignal(QStringLiteral("volumeUpPressed"));
        TRY_VERIFY(m_mainVolume->heldCount() > asked);
        QCOMPARE(volumes.count(), 0);

        if (answerLate) {
            service->releaseReplies();
            // The server outlives this row, so both outcomes release it; otherwise held answers
            // would carry over into whatever uses it next.
            m_mainVolume->releaseReplies();
            TRY_COMPARE(features->frontCameraResolution(), 8.0f);
            QCOMPARE(features->ramTotalSize(), quint64(4000));
            QCOMPARE(features->ramUsedSize(), quint64(2500));
            QCOMPARE(features->screenResolution(), QSize(720, 1440));
            TRY_COMPARE(volumes.count(), 1);
            QCOMPARE(volumes.first().first().toFloat(), 6.0f / 11.0f);
            return;
        }
        // Destroyed while its questions are still open, which is the case under test.
        features.reset();
        // Answered only after the conference's figures are gone: nothing is left to receive them.
        m_mainVolume->releaseReplies();
        service.reset();
    }

private:
    /** A round trip on the bus, so that subscriptions made before are in place at the daemon. */
    static void roundTrip()
    {
        // The call blocks until the daemon replies, and the daemon handles one connection's
        // messages in order, so whatever this connection sent earlier has been dealt with by then.
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
    }
};

TELVARION_TEST(FeaturesIfaceTest)
#include "FeaturesIfaceTest.moc"
