/*
 * Checks how a SimpleGeoTrackModel collects track points from its two suppliers: the TrackManager,
 * which pushes points to its subscribers, and the GeoManager, whose current position seeds the
 * track and is added again on timer steps. init() builds fresh settings and a GeoManager on a fake
 * position source for each test, while the track manager, message model and router live as long as
 * the test object. Resuming subscribes a model and starts recording, stopping ends the
 * subscription, and disabling updates ends only the timer part. The last test examines the
 * subscription rules of TrackManager itself.
 */
#include "EventWait.h"
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "TestPositionSource.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/position/GeoManager.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "device/track/TrackManager.h"
#include "storage/settings/SettingsStore.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class SimpleGeoTrackModelTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    QPointer<TestPositionSource> m_source;
    // Read when the factory runs, not when it is made, so a test sets it before calling
    // makeGeoManager().
    bool m_sourceAvailable = true;
    std::unique_ptr<GeoManager> m_geoManager;
    // Shared by the tests and not rebuilt in init(): a model left subscribed by one test would
    // upset the subscriber counts of a later one.
    TrackManager m_trackManager;
    InfoConnectionsModel m_infoModel;
    GlobalRouter m_router;

    void makeGeoManager()
    {
        GeoManagerOptions options;
        options.sourceFactory = [this](QObject *parent) -> QGeoPositionInfoSource * {
            if (!m_sourceAvailable)
                return nullptr;
            m_source = new TestPositionSource(parent);
            return m_source.data();
        };
        options.cellDataDir = m_dir->path();
        // The new manager is built before the old one is destroyed, so both exist for a moment
        // when a test calls this again.
        m_geoManager = std::make_unique<GeoManager>(m_settings.get(), nullptr, options);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("user.ini")),
                                                     m_dir->filePath(QStringLiteral("config.ini")));
        m_sourceAvailable = true;
        makeGeoManager();
    }

    // The manager holds a raw pointer to m_settings, which the next init() replaces, so it has to
    // go first.
    void cleanup() { m_geoManager.reset(); }

    void refusesToRecordWhilePositioningIsDown()
    {
        m_sourceAvailable = false;
        makeGeoManager();
        QVERIFY(!m_geoManager->isGpsStarted());
        // With a step of 600000 no timer step falls within the test, so points could come from the
        // track manager only.
        SimpleGeoTrackModel model(50, 600000, &m_trackManager, m_geoManager.get(), &m_infoModel, &m_router);
        QSignalSpy messages(&m_infoModel, &InfoConnectionsModel::showMessage);

        model.onResumeTrack();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Обнаружены проблемы с сервисом GPS. Попробуйте подождать инициализации сервиса "
                                "или перезапустите приложение"));
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::INFO);
        QVERIFY(!model.isTrackRecording());
        // A refused resume leaves the model unsubscribed, so a point handed out now must not reach
        // it.
        m_trackManager.addPoint({55.0f, 37.0f}, 5.0);
        QVERIFY(model.pointsEmpty());
    }

    void recordsThePositionsTheTrackManagerHandsOut()
    {
        SimpleGeoTrackModel model(50, 600000, &m_trackManager, m_geoManager.get(), &m_infoModel, &m_router);
        QCOMPARE(model.objectName(), QStringLiteral("SimpleGeoTrackModel"));
        model.onResumeTrack();
        QVERIFY(model.isTrackRecording());
        // No fix yet: the track starts empty.
        QVERIFY(model.pointsEmpty());
        QCOMPARE(model.lastLatitude(), 0.0);

        // These coordinates are exact in binary, so passing through float loses nothing and the
        // comparisons with doubles hold.
        m_trackManager.addPoint({55.5f, 37.25f}, 5.0);
        m_trackManager.addPoint({55.75f, 37.5f}, 5.0);
        QCOMPARE(model.pointsCount(), 2);
        QCOMPARE(model.latitude(0), 55.5);
        QCOMPARE(model.lastLatitude(), 55.75);
        QCOMPARE(model.lastLongitude(), 37.5);
        // Both edges outside the list, -1 and the count itself, read as 0.0, the same value an
        // empty track gives for its last point.
        QCOMPARE(model.latitude(-1), 0.0);
        QCOMPARE(model.longitude(model.pointsCount()), 0.0);

        // Already subscribed: a second resume keeps the subscription, and points arrive once.
        model.onResumeTrack();
        m_trackManager.addPoint({56.0f, 38.0f}, 5.0);
        QCOMPARE(model.pointsCount(), 3);

        // Drops the three collected points but keeps recording, unlike onStopTrack() below.
        model.onReplyTrack();
        QVERIFY(model.isTrackRecording());
        QVERIFY(model.pointsEmpty());

        model.onStopTrack();
        QVERIFY(!model.isTrackRecording());
        // The track was already empty, so it stays empty only if stopping really ended the
        // subscription.
        m_trackManager.addPoint({56.0f, 38.0f}, 5.0);
        QVERIFY(model.pointsEmpty());
    }

    void startsWithTheCurrentPositionWhenItIsActual()
    {
        // Delivered before the model exists: the GeoManager keeps the fix, and resuming turns it
        // into the first point.
        m_source->deliver(TestPositionSource::fix(54.25, 36.5));
        SimpleGeoTrackModel model(std::nullopt, 20, &m_trackManager, m_geoManager.get(), &m_infoModel, &m_router);
        model.onResumeTrack();
        QCOMPARE(model.pointsCount(), 1);
        QCOMPARE(model.latitude(0), 54.25);

        // Without a newer fix, timer steps add the last one again.
        TRY_VERIFY(model.pointsCount() >= 3);
        QCOMPARE(model.longitude(2), 36.5);
        model.onUpdateDisabled();
        QVERIFY(!model.isTrackRecording());
        const int count = model.pointsCount();
        // Three steps of 20 would fit into this wait, so an unchanged count shows the timer has
        // stopped.
        QTest::qWait(60);
        QCOMPARE(model.pointsCount(), count);
        // Disabled, not unsubscribed: distributed positions still arrive.
        m_trackManager.addPoint({55.0f, 37.0f}, 5.0);
        QCOMPARE(model.pointsCount(), count + 1);
    }

    void aDestroyedModelLeavesTheTrackManager()
    {
        MessageCatcher catcher;
        {
            // The inner scope destroys the model while the catcher still listens, so the message
            // from its destructor is caught.
            SimpleGeoTrackModel model(50, 600000, &m_trackManager, m_geoManager.get(), &m_infoModel, &m_router);
            model.onResumeTrack();
            QVERIFY(catcher.contains(QStringLiteral("View models subscribed: 1")));
        }
        QVERIFY(catcher.contains(QStringLiteral("Subscribers count: 0")));
    }

    void trackManagerSubscribesEachModelOnce()
    {
        // Declared before the models and so destroyed after them, because a model leaves its
        // manager when it is destroyed.
        TrackManager manager;
        SimpleGeoTrackModel first(std::nullopt, std::nullopt, &manager, m_geoManager.get(), &m_infoModel, &m_router);
        SimpleGeoTrackModel second(std::nullopt, std::nullopt, &manager, m_geoManager.get(), &m_infoModel, &m_router);
        const int id = manager.subscribeTrackModel(&first);
        QVERIFY(id != -1);
        // A model already subscribed is refused with -1 and keeps its first id.
        QCOMPARE(manager.subscribeTrackModel(&first), -1);
        const int other = manager.subscribeTrackModel(&second);
        QVERIFY(other != -1 && other != id);

        const ComponentIdItem key(4, 3, 1, 2, 9);
        manager.subscribeComponent(key, &first);
        // One key holds one model, so this replaces the first. The point below then reaches the
        // second twice, by id and by key, and the first once.
        manager.subscribeComponent(key, &second);
        QVERIFY(manager.isSubscribed(key));
        manager.addPoint({55.0f, 37.0f}, 3.5);
        // The component entry holds the second model only.
        QCOMPARE(first.pointsCount(), 1);
        QCOMPARE(second.pointsCount(), 2);

        // The id of a refused subscription may be passed back: it matches nothing and leaves the
        // others alone.
        manager.unsubscribeTrackModel(-1);
        QVERIFY(manager.hasTrackModel(id));
        manager.unsubscribeAll();
        QVERIFY(!manager.hasTrackModel(id));
        QVERIFY(!manager.isSubscribed(key));
    }
};

TELVARION_TEST(SimpleGeoTrackModelTest)
#include "SimpleGeoTrackModelTest.moc"
