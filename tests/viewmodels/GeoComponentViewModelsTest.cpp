/*
 * Drives the place components from the view model down to the database: recorded tracks, the
 * check-in and the required area. GeoFixture adds them to question 101, feeds positions through
 * the progress interactor and reads back the stored points, the settings and the notifications
 * sent. A recording lives in three places the tests compare: the subscription in the track
 * manager, the active track in the interactor and the list of keys in the settings. A view model
 * can go while the recording stays, so many tests rebuild, park or destroy one and then move
 * again. Positions reach a track after onResumeTrack, an autostart or resumeRecordingTracks.
 */
#include "ComponentFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FakeNotificationService.h"
#include "NmeaLog.h"
#include "TestRegistry.h"

#include "engine/answers/geo/GeoAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "storage/dao/TaskTrackDbItem.h"
#include "viewmodels/components/WriteTrackComponentViewModel.h"
#include "viewmodels/lists/MapModel.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <limits>
#include <memory>

namespace {

/**
 * Question 101 of the components fixture with the place kinds: the recording track 13 it already has,
 * a check-in (31), a required area (32) and a track beside the task's route (33).
 */
struct GeoFixture : ComponentFixture
{
    // Built after the ComponentFixture base and before any test body runs, so it is there before
    // the first track starts and can record that notification.
    FakeNotificationService notifications;

    static ReserveData places()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = content();
        reserve.components << component(31, ComponentType::Geo, 1, 101, 6)
                           << component(32, ComponentType::Polygon, 1, 101, 7)
                           << component(33, ComponentType::Track, 1, 101, 8);
        // The flags are set by position: the last component is track 33, the one before it area
        // 32. A component appended after 33 would shift both lines to the wrong ones.
        reserve.components.last().isRequired = false;
        reserve.components[reserve.components.size() - 2].isRequired = true;
        return reserve;
    }

    void showPlaces() { show(places()); }

    /** A position as the device reports it, through the interactor that feeds the track manager. */
    void move(double latitude, double longitude) { progressInteractor.onCoordinateChanged({latitude, longitude}, 4.5); }

    /** Accuracy and speed of the stored points of the component, oldest first. */
    static QList<QPair<double, double>> storedPoints(int componentId)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT accuracy, speed FROM answeredtrackpointdata WHERE componentId = :id "
                                     "ORDER BY id"));
        query.bindValue(QStringLiteral(":id"), componentId);
        QList<QPair<double, double>> points;
        // A query that fails gives an empty list, which looks the same as a component without
        // points.
        if (query.exec()) {
            while (query.next())
                points.append({query.value(0).toDouble(), query.value(1).toDouble()});
        }
        return points;
    }

    /** A position written with every digit of its doubles. */
    static QString digits(double latitude, double longitude)
    {
        // 17 significant digits are enough to tell any two different doubles apart, so comparing
        // these strings is stricter than QCOMPARE on doubles, which allows a small relative
        // difference.
        return QStringLiteral("%1, %2").arg(QString::number(latitude, 'g', 17), QString::number(longitude, 'g', 17));
    }

    /** The stored points of the component, oldest first, with every digit. */
    static QStringList storedCoordinates(int componentId)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT latitude, longitude FROM answeredtrackpointdata WHERE componentId = :id "
                                     "ORDER BY id"));
        query.bindValue(QStringLiteral(":id"), componentId);
        QStringList points;
        if (query.exec()) {
            while (query.next())
                points << digits(query.value(0).toDouble(), query.value(1).toDouble());
        }
        return points;
    }

    QStringList bodies() const
    {
        QStringList texts;
        for (const NotifyCall &notify : notifications.calls())
            texts << notify.body;
        return texts;
    }

    // Counts instead of testing for presence, so a key listed twice by a rebuild shows up as 2.
    int listedTimes(const ComponentIdItem &key) { return settings()->recordingTracks().count(key); }

    /** A condition of the component that holds while the text component answers "yes". */
    static ComponentConditionData whenYes(int id, int componentId, int textComponentId, const QString &type)
    {
        // The %1 is filled in with the id of the text component whose answer is compared with
        // "yes". The type given by the caller decides what the condition controls: "visible" or
        // "required" in these tests.
        const QString condition =
            QStringLiteral(R"({"operator":"==","operand":{"type":"answer","value":{"find_by":)"
                           R"({"question_component_id":%1}}},"other_operand":{"type":"value","value":"yes"}})")
                .arg(textComponentId);
        return ComponentConditionData(id, 5, componentId, condition, QString(), type, QString(), QString(),
                                      QString(), QString());
    }

    int notified(const QString &body) const { return bodies().count(body); }

    /** A new recording view model of track 13 (as the list builds for a rebuilt question). */
    std::unique_ptr<BaseComponentViewModel> rebuildTrack(const boost::optional<bool> &autostart = boost::none)
    {
        // Track 13 must be on screen, as its item is the template. Without a value, autostart
        // leaves the choice to the recording state the key already has; true starts a recording
        // and false ends it.
        ComponentItem item = shown(13)->componentItem();
        item.autostart = autostart;
        return create(item);
    }
};

IGeoTrackModel *trackOf(QObject *viewModel)
{
    // The generated qt_metacast returns a pointer already adjusted to the interface part of the
    // object, so it may be cast from void to that interface and nothing else. It gives null when
    // the class does not know the name.
    return static_cast<IGeoTrackModel *>(viewModel->qt_metacast("IGeoTrackModel"));
}

} // namespace

class GeoComponentViewModelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; when it fails, QtTest runs none of them, so no notification is
    // sent to the real system bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aRecordedTrackStoresEveryPositionWithItsAccuracy()
    {
        GeoFixture fixture;
        QVERIFY(fixture.notifications.isServing());
        fixture.showPlaces();
        BaseComponentViewModel *track = fixture.shown(13);
        QCOMPARE(track->objectName(), QStringLiteral("WriteTrackComponentViewModel"));
        QCOMPARE(track->property("isTrackRecording").toBool(), false);
        QCOMPARE(fixture.bodies(), QStringList());

        call(track, "onResumeTrack");
        // Notifications arrive over D-Bus after the call has returned, so their list is polled,
        // while the properties below are already set and can be compared at once.
        TRY_COMPARE(fixture.bodies(), QStringList{QStringLiteral("Запись трека")});
        QCOMPARE(track->property("isEditing").toBool(), true);
        QCOMPARE(track->property("state").toString(), QStringLiteral("В процессе"));
        QCOMPARE(track->property("isTrackRecording").toBool(), true);

        // The spies are attached after the start, so they count the three positions alone and not
        // the changes made by onResumeTrack.
        QSignalSpy count(track, SIGNAL(pointsCountChanged()));
        QSignalSpy live(track, SIGNAL(answerLiveDataChanged()));
        QSignalSpy last(track, SIGNAL(lastTrackPointChanged()));
        fixture.move(55.1f, 37.1f);
        fixture.move(55.2f, 37.2f);
        fixture.move(55.3f, 37.3f);
        const QList<QPair<double, double>> stored = GeoFixture::storedPoints(13);
        QCOMPARE(stored.size(), 3);
        for (const auto &point : stored) {
            QCOMPARE(point.first, 4.5);
            QCOMPARE(point.second, 0.0);
        }
        QCOMPARE(count.count(), 3);
        QCOMPARE(live.count(), 3);
        QCOMPARE(last.count(), 3);
        QCOMPARE(track->property("pointsCount").toInt(), 3);
        // The position was given as a float and widened, so the expected value is widened the same
        // way: 55.3f is not the double 55.3.
        QCOMPARE(call(track, "lastLatitude").toDouble(), double(55.3f));
        QCOMPARE(call(track, "lastLongitude").toDouble(), double(37.3f));
        QCOMPARE(call(track, "latitude", {0}).toDouble(), double(55.1f));
        // With three points the valid indexes are 0 to 2. One past the end and a negative index
        // both give 0.0 and must not read outside the list.
        QCOMPARE(call(track, "latitude", {3}).toDouble(), 0.0);
        QCOMPARE(call(track, "latitude", {-1}).toDouble(), 0.0);

        call(track, "onStopTrack");
        TRY_COMPARE(fixture.bodies().size(), 2);
        QCOMPARE(fixture.bodies().last(), QStringLiteral("Запись трека завершена"));
        QCOMPARE(track->property("isTrackRecording").toBool(), false);
        QCOMPARE(track->property("isEditing").toBool(), false);
        // Stopping has to clear both the active track and the subscription. If either stayed, the
        // position sent below could still find its way into storage.
        QVERIFY(!fixture.progressInteractor.hasActiveTrack(GeoFixture::key(13)));
        QVERIFY(!fixture.trackManager.isSubscribed(GeoFixture::key(13)));
        // The points stay; a position after the stop is not stored.
        fixture.move(55.4f, 37.4f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 3);
        QCOMPARE(track->property("pointsCount").toInt(), 3);
    }

    void aTrackPointIsStoredWithEveryDigit()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        BaseComponentViewModel *track = fixture.shown(13);
        call(track, "onResumeTrack");
        // Double literals with twelve decimals, unlike the floats of the other tests: a float
        // anywhere on the way would be off by about a millionth of a degree, far more than
        // QCOMPARE tolerates.
        fixture.move(55.751244123456, 37.618423987654);
        QSqlQuery query(QStringLiteral("SELECT latitude, longitude FROM answeredtrackpointdata WHERE componentId = 13"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toDouble(), 55.751244123456);
        QCOMPARE(query.value(1).toDouble(), 37.618423987654);
        QCOMPARE(call(track, "lastLatitude").toDouble(), 55.751244123456);
        QCOMPARE(call(track, "lastLongitude").toDouble(), 37.618423987654);
    }

    void aReceiversLogIsStoredOnePointPerFixWithEveryDigit()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        call(fixture.shown(13), "onResumeTrack");

        // Ten fixes a fifth of a second apart, each about 220 m north of the last, written to the
        // millionth of a minute as receivers do.
        const int fixes = 10;
        QByteArray log;
        for (int i = 0; i < fixes; ++i) {
            // Both parts are padded to two digits to keep the NMEA time valid. Fix 7 becomes
            // 12:00:01.40: 7 / 5 = 1 second and 7 % 5 * 20 = 40 hundredths.
            const QByteArray time = "1200" + QByteArray::number(i / 5).rightJustified(2, '0') + "."
                + QByteArray::number(i % 5 * 20).rightJustified(2, '0');
            // NMEA writes degrees and minutes together. Fix 7 has 45.194613 + 0.84 = 46.034613
            // minutes and so reads 5546.034613. The tenth stays below 47 minutes, so the degrees
            // need no carry.
            const QByteArray latitude = "55" + QByteArray::number(45.194613 + 0.12 * i, 'f', 6);
            log += NmeaLog::sentence("GPRMC," + time + ",A," + latitude + ",N,03737.051234,E,0.5,54.7,121226,,,A");
        }
        // What the device gives: the same log read by a source of its own.
        QStringList device;
        // Made without a parent, so the unique_ptr is its owner; the source made by the factory
        // below gets a parent instead.
        std::unique_ptr<QGeoPositionInfoSource> reference(NmeaLog::replay(log, nullptr));
        QObject::connect(reference.get(), &QGeoPositionInfoSource::positionUpdated,
                         [&device](const QGeoPositionInfo &info) {
                             device << GeoFixture::digits(info.coordinate().latitude(), info.coordinate().longitude());
                         });

        // The position service and the map model as the composition root wires them.
        GeoManagerOptions options;
        // The log is captured by value, so the factory does not depend on the local variable
        // whenever the manager calls it.
        options.sourceFactory = [log](QObject *parent) { return NmeaLog::replay(log, parent); };
        options.sourceIntervalMs = 0;
        options.cellDataDir = fixture.cellFolder.path();
        // Holds the source back until startGps, after the map model is built, so the first fix
        // already has a listener.
        options.startSourceAtOnce = false;
        GeoManager positions(fixture.settings(), nullptr, options);
        // Stands between the position service and the interactor that feeds the track. Declared
        // last, it is destroyed before the manager, and both go before the fixture whose settings
        // and interactor they point to.
        MapModel map(&positions, &fixture.progressInteractor);
        reference->startUpdates();
        positions.startGps();

        TRY_COMPARE(device.size(), fixes);
        // Waits for at least ten and not exactly ten, so that a surplus point ends the wait and is
        // then shown in full by the comparison below.
        TRY_VERIFY(GeoFixture::storedCoordinates(13).size() >= fixes);
        QCOMPARE(GeoFixture::storedCoordinates(13), device);
    }

    void autostartDecidesWhetherConstructionRecords()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        const ComponentIdItem key = GeoFixture::key(13);

        // Construction alone has to start the recording; no onResumeTrack is called. The view
        // model stays alive to the end of the test, next to the ones built after it.
        std::unique_ptr<BaseComponentViewModel> started = fixture.rebuildTrack(true);
        QCOMPARE(started->property("isTrackRecording").toBool(), true);
        QVERIFY(fixture.progressInteractor.hasActiveTrack(key));
        QVERIFY(fixture.trackManager.isSubscribed(key));
        TRY_COMPARE(fixture.bodies(), QStringList{QStringLiteral("Запись трека")});
        fixture.move(55.1f, 37.1f);
        QCOMPARE(started->property("pointsCount").toInt(), 1);

        // Autostart false acts on the key and not just on the new object: it ends the recording
        // that the other view model, still alive, has started.
        std::unique_ptr<BaseComponentViewModel> stopped = fixture.rebuildTrack(false);
        QCOMPARE(stopped->property("isTrackRecording").toBool(), false);
        QVERIFY(!fixture.progressInteractor.hasActiveTrack(key));
        QVERIFY(!fixture.trackManager.isSubscribed(key));
        // Built without autostart, a view model follows the recording state: it stays stopped.
        std::unique_ptr<BaseComponentViewModel> idle = fixture.rebuildTrack();
        QCOMPARE(idle->property("isTrackRecording").toBool(), false);
        // The single point was recorded by the first view model, so a new one must load its count
        // from what is stored.
        QCOMPARE(idle->property("pointsCount").toInt(), 1);
    }

    void aRebuiltRecordingReachesTheNewestViewModelAndStopsAtOnce()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        const ComponentIdItem key = GeoFixture::key(13);
        std::unique_ptr<BaseComponentViewModel> current = fixture.rebuildTrack();
        call(current.get(), "onResumeTrack");

        for (int rebuild = 0; rebuild < 3; ++rebuild) {
            // The new one subscribes again before the old one goes: the old one must not take the key along.
            std::unique_ptr<BaseComponentViewModel> next = fixture.rebuildTrack();
            QCOMPARE(next->property("isTrackRecording").toBool(), true);
            // The move assignment destroys the old view model after the new one has subscribed.
            // Its destructor may therefore give up the subscription only while it is itself the
            // subscriber.
            current = std::move(next);
            QVERIFY(fixture.trackManager.isSubscribed(key));
            QCOMPARE(fixture.listedTimes(key), 1);
        }
        // Three rebuilds have passed, yet one position must give one stored row and one counted
        // point: no earlier view model may still be listening.
        fixture.move(55.1f, 37.1f);
        QCOMPARE(current->property("pointsCount").toInt(), 1);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);

        // One that goes while it is the subscriber leaves the recording, not a dangling subscriber.
        current.reset();
        QVERIFY(!fixture.trackManager.isSubscribed(key));
        QVERIFY(fixture.progressInteractor.hasActiveTrack(key));
        // Nobody is subscribed now, so this position is lost although the track is still active.
        // That is why the count below is 2 after three moves: 55.1 loaded from storage and 55.3
        // newly received.
        fixture.move(55.2f, 37.2f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);
        // No autostart and no onResumeTrack: the key is still active, so construction alone
        // subscribes again.
        current = fixture.rebuildTrack();
        fixture.move(55.3f, 37.3f);
        QCOMPARE(current->property("pointsCount").toInt(), 2);

        call(current.get(), "onStopTrack");
        QVERIFY(!fixture.progressInteractor.hasActiveTrack(key));
        QVERIFY(!fixture.progressInteractor.isTrackRecording(5));
        QCOMPARE(fixture.listedTimes(key), 0);
        QCOMPARE(current->property("isTrackRecording").toBool(), false);
    }

    void positionsAreStoredAfterUpdatesAreDisabled()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        BaseComponentViewModel *track = fixture.shown(13);
        call(track, "onResumeTrack");
        QSignalSpy recording(track, SIGNAL(isTrackRecordingChanged(bool)));
        // Takes back the two flags the page shows, but not the subscription, so the positions
        // below are still stored. Storing them must not turn the recording flag on again either.
        call(track, "onUpdateDisabled");
        QCOMPARE(recording.count(), 1);
        QCOMPARE(recording.at(0).at(0).toBool(), false);
        QCOMPARE(track->property("isTrackRecording").toBool(), false);
        QCOMPARE(track->property("isEditing").toBool(), false);
        fixture.move(55.1f, 37.1f);
        fixture.move(55.2f, 37.2f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 2);
        QCOMPARE(track->property("pointsCount").toInt(), 2);
        QCOMPARE(track->property("isTrackRecording").toBool(), false);
    }

    void theListKeepsARecordingTrackAndTheStopAllEndsIt()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        call(fixture.shown(13), "onResumeTrack");
        QVERIFY(call(&fixture.components, "isRecordingTrackComponentInView").toBool());
        // The argument is an index from zero, so this shows the second chain and takes question
        // 101 with track 13 off the screen.
        fixture.showChain(1);
        // The question changed: the recording one lives on parked and still takes the positions.
        QCOMPARE(fixture.context.recordingTrackViewModels()->size(), size_t(1));
        fixture.move(55.1f, 37.1f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);
        // Has to reach view models that are no longer on screen: it empties the parked list, and
        // the position that follows finds no subscriber.
        call(&fixture.components, "stopRecordingAllTracks");
        QVERIFY(fixture.context.recordingTrackViewModels()->empty());
        QVERIFY(!fixture.trackManager.isSubscribed(GeoFixture::key(13)));
        fixture.move(55.2f, 37.2f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);
    }

    void aRouteLeftRecordingByTheLastRunGoesOnOrIsStoppedAndTold()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        // Leaves question 101 first, so the recording resumed below cannot be credited to a view
        // model already on screen.
        fixture.showChain(1);
        // What a run the OS ended leaves: route 13 marked recording, and a route whose component this
        // device no longer holds.
        const ComponentIdItem gone = GeoFixture::key(99);
        fixture.settings()->addRecordingTrack(GeoFixture::key(13));
        fixture.settings()->addRecordingTrack(gone);

        // Handles both keys in one call: 13 stays listed once and subscribes, 99 is taken off the
        // settings and reported to the user.
        fixture.components.resumeRecordingTracks();
        QCOMPARE(fixture.listedTimes(GeoFixture::key(13)), 1);
        QCOMPARE(fixture.listedTimes(gone), 0);
        TRY_COMPARE(fixture.notified(QStringLiteral(
                        "Запись трека остановлена: задание, для которого она шла, не найдено на устройстве")),
                    1);
        // Route 13 records with no question of it opened; nothing is recorded for the one that is gone.
        fixture.move(55.1f, 37.1f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);
        QCOMPARE(GeoFixture::storedPoints(99).size(), 0);
        QVERIFY(!fixture.trackManager.isSubscribed(gone));
    }

    /**
     * The release before kept the routes it recorded in memory only, with the running mark in the file: a
     * start after the update finds the mark and no route named, tells the inspector the recording stopped
     * once and clears the mark. A route this release names goes on as before.
     */
    void aRouteLeftRecordingByTheReleaseBeforeIsToldStopped_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("told");
        // The notice depends on both columns: it is due when the mark is set and no route is
        // named. A named route is resumed instead, and with neither there is nothing to tell.
        QTest::newRow("marked running, no route named") << true << false << true;
        QTest::newRow("marked running, route 13 named") << true << true << false;
        QTest::newRow("nothing recording") << false << false << false;
    }

    void aRouteLeftRecordingByTheReleaseBeforeIsToldStopped()
    {
        QFETCH(bool, running);
        QFETCH(bool, named);
        QFETCH(bool, told);
        GeoFixture fixture;
        fixture.showPlaces();
        fixture.showChain(1);
        QVERIFY(fixture.settings()->setTrackRecordingRunning(running));
        if (named)
            fixture.settings()->addRecordingTrack(GeoFixture::key(13));
        const QString stopped = ComponentsViewModel::unnamedRecordingStoppedText();

        fixture.components.resumeRecordingTracks();
        TRY_COMPARE(fixture.notified(stopped), told ? 1 : 0);
        // The mark may outlive the start just when a route goes on. The first row began with it
        // set and must end with it cleared, or the next start would tell the same again.
        QCOMPARE(fixture.settings()->isTrackRecordingRunning(), named);
        QCOMPARE(fixture.listedTimes(GeoFixture::key(13)), named ? 1 : 0);
        // Told once: the next start finds nothing of it.
        fixture.components.resumeRecordingTracks();
        // TRY_COMPARE would pass at once here, as the count is already right. The fixed wait gives
        // an unwanted second notification time to arrive.
        QTest::qWait(100);
        QCOMPARE(fixture.notified(stopped), told ? 1 : 0);
    }

    void aParkedTrackLeavesTheQuestionOnScreenLoaded()
    {
        // Question 201 of chain 2 holds 21 and 22, which shows once 21 is "yes".
        GeoFixture fixture;
        ReserveData reserve = GeoFixture::places();
        reserve.components << ExecutionFixture::component(22, ComponentType::InputString, 2, 201, 2);
        // Component 22 depends on 21 of the same question, so a condition evaluated against the
        // wrong question would change the shown list.
        reserve.componentConditions << GeoFixture::whenYes(2, 22, 21, QStringLiteral("visible"));
        fixture.show(reserve);
        call(fixture.shown(13), "onResumeTrack");
        fixture.showChain(1);
        QCOMPARE(fixture.shownIds(), QList<int>{21});

        // The parked track stores positions while question 201 is answered.
        fixture.move(55.1f, 37.1f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);
        ComponentFixture::typeAndSave(fixture.shown(21), QStringLiteral("yes"));
        QCOMPARE(fixture.shownIds(), (QList<int>{21, 22}));
        fixture.move(55.2f, 37.2f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 2);
        ComponentFixture::typeAndSave(fixture.shown(21), QStringLiteral("no"));
        QCOMPARE(fixture.shownIds(), QList<int>{21});
        // Storing a point for track 13 of the first chain must not reload that chain in the
        // interactor. If it did, the answers typed into 21 would be checked against components
        // that are not on screen.
        QCOMPARE(fixture.progressInteractor.getCurrentChainComponents().first().key.chainId, 2);
    }

    void aRecordingTrackWhoseConditionChangesKeepsItsOneViewModel()
    {
        GeoFixture fixture;
        ReserveData reserve = GeoFixture::places();
        // Makes the recording track itself depend on text component 11 of its own question, so
        // typing there changes the item of a view model that must not be replaced.
        reserve.componentConditions << GeoFixture::whenYes(2, 13, 11, QStringLiteral("required"));
        fixture.show(reserve);
        BaseComponentViewModel *track = fixture.shown(13);
        call(track, "onResumeTrack");
        TRY_COMPARE(fixture.notified(QStringLiteral("Запись трека")), 1);

        // Each answer makes the track required, then not: its conditions changed twice.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("yes"));
        QCOMPARE(fixture.stored(13).isRequired, true);
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("no"));
        QCOMPARE(fixture.stored(13).isRequired, false);
        // Compares addresses: the same object has to survive both changes. A rebuilt one could
        // record as well, but would announce the start again and might leave the old one parked.
        QCOMPARE(fixture.shown(13), track);
        QCOMPARE(fixture.context.recordingTrackViewModels()->size(), size_t(0));

        fixture.move(55.1f, 37.1f);
        fixture.move(55.2f, 37.2f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 2);
        QCOMPARE(track->property("pointsCount").toInt(), 2);
        QCOMPARE(track->property("isTrackRecording").toBool(), true);
        // Gives a repeated start notification time to arrive; without the wait the count of 1
        // could be read too early.
        QTest::qWait(100);
        QCOMPARE(fixture.notified(QStringLiteral("Запись трека")), 1);
    }

    void clearingATrackClearsItsStoredPointsRecordingOrNot()
    {
        GeoFixture fixture;
        fixture.showPlaces();
        BaseComponentViewModel *track = fixture.shown(13);
        QSignalSpy saved(track, &BaseComponentViewModel::saved);
        QSignalSpy live(track, SIGNAL(answerLiveDataChanged()));
        call(track, "onResumeTrack");
        fixture.move(55.1f, 37.1f);
        fixture.move(55.2f, 37.2f);
        call(track, "onStopTrack");
        QCOMPARE(GeoFixture::storedPoints(13).size(), 2);
        const int savedBefore = saved.count();

        // Stopped: what is stored goes, and with it what would be sent.
        live.clear();
        QVERIFY(track->clearComponentItem());
        // One clearing is one save, whether the track is recording or not: the same step of one is
        // expected again further down.
        QCOMPARE(saved.count(), savedBefore + 1);
        QVERIFY(live.count() >= 1);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 0);
        QCOMPARE(track->property("pointsCount").toInt(), 0);
        // This one comes from onStopTrack. Clearing a stopped track must not announce another end,
        // or the count of 2 after the second clearing would be exceeded.
        TRY_COMPARE(fixture.bodies().count(QStringLiteral("Запись трека завершена")), 1);

        // Recording: the recording ends as well.
        call(track, "onResumeTrack");
        fixture.move(55.3f, 37.3f);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 1);
        // Clearing while recording has to end the recording too; otherwise the next position would
        // put a point back into the emptied track.
        QVERIFY(track->clearComponentItem());
        QCOMPARE(saved.count(), savedBefore + 2);
        TRY_COMPARE(fixture.bodies().count(QStringLiteral("Запись трека завершена")), 2);
        QCOMPARE(GeoFixture::storedPoints(13).size(), 0);
        QCOMPARE(track->property("pointsCount").toInt(), 0);
        QCOMPARE(track->property("isTrackRecording").toBool(), false);
        QVERIFY(!fixture.progressInteractor.hasActiveTrack(GeoFixture::key(13)));
        QVERIFY(!fixture.trackManager.isSubscribed(GeoFixture::key(13)));
    }

    void aListThatGoesTakesItsTracksAlongWhileTheirServicesLive()
    {
        GeoFixture fixture;
        fixture.openTask(QStringLiteral("my"), GeoFixture::places());
        // A second list over the services of the fixture, held by a unique_ptr so that the test
        // can destroy it while those services are still alive.
        auto list = std::make_unique<ComponentsViewModel>(&fixture.progressInteractor, &fixture.stateManager, nullptr,
                                                          nullptr, &fixture.contextInteractor, nullptr, &fixture.info,
                                                          nullptr, &fixture.router, fixture.geoManager.get());
        addComponentViewModelMakers(list->factory());
        fixture.context.setPosition(0, 0);
        list->reloadAll();
        BaseComponentViewModel *track = nullptr;
        for (int i = 0; i < list->componentModelsCount(); ++i) {
            if (list->getComponentModel(i)->componentItem().key.componentId == 13)
                track = list->getComponentModel(i);
        }
        QVERIFY(track);
        call(track, "onResumeTrack");
        // Drops the view models on screen but parks the recording one in the context, where the
        // destructor of the list has to find it.
        list->clearComponentViewModels();
        QCOMPARE(fixture.context.recordingTrackViewModels()->size(), size_t(1));

        // The parked view model must go here too, and unsubscribe on the way. The raw pointer
        // taken above is not to be used after this line.
        list.reset();
        QVERIFY(fixture.context.recordingTrackViewModels()->empty());
        QVERIFY(fixture.context.componentViewModels()->empty());
        QVERIFY(!fixture.trackManager.isSubscribed(GeoFixture::key(13)));
        // The recording itself goes on for the next list.
        QVERIFY(fixture.progressInteractor.hasActiveTrack(GeoFixture::key(13)));
        fixture.move(55.1f, 37.1f);
        // The track is still active but has no subscriber, so the position is not written until a
        // new view model subscribes.
        QCOMPARE(GeoFixture::storedPoints(13).size(), 0);
    }

    void aDisplayTrackShowsTheTaskRouteBesideTheRecording()
    {
        GeoFixture fixture;
        fixture.openTask(QStringLiteral("my"), GeoFixture::places());
        // The first two points are equal on purpose: the route must keep both, which makes the
        // size 3 and not 2. They are inserted before the chain is shown, so the view model finds
        // them on loading.
        QVERIFY(fixture.facade->database.taskDao()->insertTrackPoints(
            {TaskTrackDbItem(1, 55.5, 37.5, 5), TaskTrackDbItem(2, 55.5, 37.5, 5), TaskTrackDbItem(3, 55.6, 37.7, 5)},
            true));
        fixture.showChain(0);
        BaseComponentViewModel *track = fixture.shown(33);
        QVERIFY(track);
        QCOMPARE(track->objectName(), QStringLiteral("TrackComponentViewModel"));
        QCOMPARE(call(track, "outputTrackSize").toInt(), 3);
        QCOMPARE(call(track, "outputTrackLatitude", {1}).toDouble(), 55.5);
        QCOMPARE(call(track, "outputTrackLongitude", {2}).toDouble(), 37.7);
        // The route has indexes 0 to 2; outside them both accessors give 0.0, as the recorded
        // points do.
        QCOMPARE(call(track, "outputTrackLatitude", {3}).toDouble(), 0.0);
        QCOMPARE(call(track, "outputTrackLongitude", {-1}).toDouble(), 0.0);
        QVERIFY(track->qt_metacast("WriteTrackComponentViewModel"));
        QVERIFY(trackOf(track));
        // Casting by the compiler and by name must reach the same interface part of the object,
        // also when the object is of a class derived from the recording one.
        QCOMPARE(static_cast<IGeoTrackModel *>(static_cast<WriteTrackComponentViewModel *>(track)), trackOf(track));

        // Recording works as for the plain track, and its answer stays a display track.
        call(track, "onResumeTrack");
        fixture.move(55.1f, 37.1f);
        QCOMPARE(track->property("pointsCount").toInt(), 1);
        QCOMPARE(fixture.stored(33).componentType, ComponentType(ComponentType::Track));
        call(track, "onStopTrack");
        QCOMPARE(track->property("isTrackRecording").toBool(), false);
    }

    void aCheckInIsStoredAsItIsSetAndRefusesNonNumbers()
    {
        GeoFixture fixture;
        fixture.openTask(QStringLiteral("my"), GeoFixture::places());
        QVERIFY(fixture.progress.saveAnswer(GeoFixture::key(31),
                                        QSharedPointer<Answer>(new GeoAnswer(CheckInAnswer(true, 55.0, 37.0, 25)))));
        fixture.showChain(0);
        BaseComponentViewModel *checkIn = fixture.shown(31);
        QCOMPARE(checkIn->objectName(), QStringLiteral("CheckInComponentViewModel"));
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), CheckInAnswer(true, 55.0, 37.0, 25));

        QSignalSpy shownChanges(checkIn, SIGNAL(answerLiveDataChanged()));
        call(checkIn, "setAnswerLiveData", {56.1, 40.2});
        // Setting a position changes the coordinates alone; the manual flag and the radius of 25
        // come from the answer stored before.
        const CheckInAnswer moved(true, 56.1, 40.2, 25);
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), moved);
        QCOMPARE(fixture.stored(31).checkInAnswer, boost::optional<CheckInAnswer>(moved));

        // Empties the field and leaves storage alone, which is what lets cancel bring the moved
        // position back.
        call(checkIn, "clearCheckInAnswer");
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), CheckInAnswer());
        QCOMPARE(fixture.stored(31).checkInAnswer, boost::optional<CheckInAnswer>(moved));
        call(checkIn, "cancel");
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), moved);
        QCOMPARE(fixture.stored(31).checkInAnswer, boost::optional<CheckInAnswer>(moved));
        // One change each for the set, the clear and the cancel. The count also serves as the base
        // for the refused values below, which must not add to it.
        QCOMPARE(shownChanges.count(), 3);

        // A coordinate that is not a finite number is refused as a whole, even when the other one
        // is good: no signal, no change in the field, nothing stored.
        call(checkIn, "setAnswerLiveData", {std::numeric_limits<double>::quiet_NaN(), 37.6});
        call(checkIn, "setAnswerLiveData", {55.0, std::numeric_limits<double>::infinity()});
        QCOMPARE(shownChanges.count(), 3);
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), moved);
        QCOMPARE(fixture.stored(31).checkInAnswer, boost::optional<CheckInAnswer>(moved));

        // Coordinates this close to zero count as no check-in and delete the stored one. The limit
        // lies between the 1e-13 here and the 2e-12 below, which is kept as a real position.
        call(checkIn, "setAnswerLiveData", {0.0, 1e-13});
        QCOMPARE(fixture.stored(31).checkInAnswer, boost::optional<CheckInAnswer>());
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), CheckInAnswer());
        // A fresh check-in starts from the default: not manual, no radius.
        call(checkIn, "setAnswerLiveData", {0.0, 2e-12});
        QCOMPARE(fixture.stored(31).checkInAnswer, boost::optional<CheckInAnswer>(CheckInAnswer(false, 0, 2e-12, 0)));
    }

    /** Storage takes another check-in under the page (the server's copy): the refreshed field shows it. */
    void aCheckInShowsTheStoredOneAfterARefresh()
    {
        GeoFixture fixture;
        fixture.openTask(QStringLiteral("my"), GeoFixture::places());
        QVERIFY(fixture.progress.saveAnswer(GeoFixture::key(31),
                                            QSharedPointer<Answer>(new GeoAnswer(CheckInAnswer(true, 55.0, 37.0, 25)))));
        fixture.showChain(0);
        BaseComponentViewModel *checkIn = fixture.shown(31);
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), CheckInAnswer(true, 55.0, 37.0, 25));

        const CheckInAnswer other(false, 59.9, 30.3, 10);
        // Writes past the view model, so the field still holds the first check-in until the chain
        // is shown again.
        QVERIFY(fixture.progress.saveAnswer(GeoFixture::key(31), QSharedPointer<Answer>(new GeoAnswer(other))));
        QSignalSpy shownChanges(checkIn, SIGNAL(answerLiveDataChanged()));
        fixture.showChain(0);
        // The refresh has to reuse the view model and update it in place; the spy above would
        // count nothing if a new one were built.
        QCOMPARE(fixture.shown(31), checkIn);
        QCOMPARE(checkIn->property("answerLiveData").value<CheckInAnswer>(), other);
        QCOMPARE(shownChanges.count(), 1);
        // Nothing new: the page is not told again.
        fixture.showChain(0);
        QCOMPARE(shownChanges.count(), 1);
    }

    void theAreaCountsAsValidByItsOwnRule_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("valid");
        // Being invalid takes three things together: required, writable and without points. The
        // other rows lift one of them each, and any one is enough to make the area valid.
        QTest::newRow("required, writable, no points") << true << 0 << 0 << false;
        QTest::newRow("one point is enough") << true << 0 << 1 << true;
        QTest::newRow("read-only") << true << 2 << 0 << true;
        QTest::newRow("not required") << false << 0 << 0 << true;
    }

    void theAreaCountsAsValidByItsOwnRule()
    {
        QFETCH(bool, required);
        QFETCH(int, permission);
        QFETCH(int, points);
        QFETCH(bool, valid);
        GeoFixture fixture;
        ReserveData reserve = GeoFixture::places();
        for (ComponentData &component : reserve.components) {
            if (component.id == 32) {
                component.isRequired = required;
                component.permission = ComponentPermission(permission);
            }
        }
        fixture.openTask(QStringLiteral("my"), reserve);
        if (points > 0) {
            const AnsweredGeoPointItem point(0, GeoFixture::key(32), 55.0, 37.0, 0, 0, 0);
            // Saved before the chain is shown, so the view model is built with the point already
            // in its answer.
            QVERIFY(fixture.progress.saveAnswer(GeoFixture::key(32), QSharedPointer<Answer>(new PolygonAnswer({point}))));
        }
        fixture.showChain(0);
        BaseComponentViewModel *area = fixture.shown(32);
        QVERIFY(area);
        QCOMPARE(area->objectName(), QString());
        // The area has no class of its own: the plain base view model serves it, and its object
        // name stays empty.
        QCOMPARE(area->metaObject()->className(), "BaseComponentViewModel");
        QCOMPARE(area->isValid(), valid);

        // Set before the listener is connected, so this text is not among the changes seen, and a
        // valid area can be shown to leave it untouched.
        area->setShowErrorLiveData(QStringLiteral("earlier"));
        QStringList seen;
        connect(area, &BaseComponentViewModel::showErrorLiveDataChanged, area,
                [area, &seen] { seen << area->showErrorLiveData(); });
        area->updateErrorMessage();
        if (valid) {
            QCOMPARE(seen, QStringList());
            QCOMPARE(area->showErrorLiveData(), QStringLiteral("earlier"));
        } else {
            // An invalid area sets the text and empties it again within one call, so the listener
            // sees two changes while the property ends empty. Reading it after the call would miss
            // the first one.
            QCOMPARE(seen, (QStringList{QStringLiteral("fill"), QString()}));
            QCOMPARE(area->showErrorLiveData(), QString());
        }
    }

    void aClearedAreaIsInvalidWhileItsStoredPointsStay()
    {
        GeoFixture fixture;
        fixture.openTask(QStringLiteral("my"), GeoFixture::places());
        const AnsweredGeoPointItem point(0, GeoFixture::key(32), 55.0, 37.0, 0, 0, 0);
        QVERIFY(fixture.progress.saveAnswer(GeoFixture::key(32), QSharedPointer<Answer>(new PolygonAnswer({point}))));
        fixture.showChain(0);
        BaseComponentViewModel *area = fixture.shown(32);
        QVERIFY(area->isValid());
        QVERIFY(area->clearComponentItem());
        // Validity after a clearing does not follow the points: one is still stored and one is
        // still held in the answer, yet the required area counts as unfilled.
        QVERIFY(!area->isValid());
        QCOMPARE(fixture.storage()->getAnsweredGeoPoints(GeoFixture::key(32)).size(), 1);
        const QSharedPointer<PolygonAnswer> held = area->componentItem().answer.dynamicCast<PolygonAnswer>();
        QVERIFY(held);
        QCOMPARE(held->points.size(), 1);
    }
};

TELVARION_TEST(GeoComponentViewModelsTest)

#include "GeoComponentViewModelsTest.moc"
