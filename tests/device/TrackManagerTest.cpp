/*
 * Checks how TrackManager hands one position to its two kinds of subscribers: models bound to a
 * component key and free models known by an id. RecordingTrackModel stands in for a real model and
 * keeps the points and the disable call it receives, so the tests read the results straight from
 * its fields. Unsubscribing the components must leave the free models at work.
 */
#include "TestRegistry.h"

#include "device/track/TrackManager.h"

#include <QDateTime>
#include <QTest>

namespace {

/** Keeps what the manager hands it. */
class RecordingTrackModel : public IGeoTrackModel
{
public:
    bool pointsEmpty() const override { return points.isEmpty(); }
    // value() yields a default point for an index outside the list, so the accessors need no range
    // check.
    double latitude(int index) const override { return points.value(index).latitude; }
    double longitude(int index) const override { return points.value(index).longitude; }
    double lastLatitude() const override { return 0; }
    double lastLongitude() const override { return 0; }
    bool isTrackRecording() const override { return !disabled; }
    int pointsCount() const override { return points.size(); }
    void addPoint(const TrackPoint &point) override { points.append(point); }
    void onReplyTrack() override { points.clear(); }
    void onResumeTrack() override {}
    void onStopTrack() override {}
    void onUpdateDisabled() override { disabled = true; }

    QList<TrackPoint> points;
    bool disabled = false;
};

} // namespace

class TrackManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void handsOutPointsInWholeSeconds()
    {
        TrackManager manager;
        RecordingTrackModel component;
        RecordingTrackModel free;
        const ComponentIdItem key(4, 3, 1, 2, 9);
        manager.subscribeComponent(key, &component);
        manager.subscribeTrackModel(&free);

        // The clock is read on both sides of the call; the point's time must lie between the two,
        // ends included, since whole seconds often coincide.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        manager.addPoint({55.5f, 37.25f}, 4.5);
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        QCOMPARE(component.points.size(), 1);
        QCOMPARE(free.points, component.points);
        const TrackPoint point = component.points.first();
        QCOMPARE(point.id, 0);
        // The point carries a default key even for the model subscribed under one, so both models
        // get equal points.
        QCOMPARE(point.key, ComponentIdItem());
        QCOMPARE(point.latitude, 55.5);
        QCOMPARE(point.longitude, 37.25);
        QCOMPARE(point.speed, 0.0f);
        QCOMPARE(point.accuracy, 4.5f);
        QVERIFY(!point.isMatched);
        QVERIFY(point.time >= before && point.time <= after);
    }

    void unsubscribingAllDisablesEveryModel()
    {
        TrackManager manager;
        RecordingTrackModel component;
        RecordingTrackModel free;
        const ComponentIdItem key(4, 3, 1, 2, 9);
        manager.subscribeComponent(key, &component);
        const int id = manager.subscribeTrackModel(&free);

        manager.unsubscribeAllComponents();
        // The model is told that it was dropped, besides getting no further points.
        QVERIFY(component.disabled);
        QVERIFY(!free.disabled);
        QVERIFY(!manager.isSubscribed(key));
        QVERIFY(manager.hasTrackModel(id));

        manager.addPoint({1.0f, 2.0f}, 1);
        // The point goes to the free model alone.
        QCOMPARE(component.points.size(), 0);
        QCOMPARE(free.points.size(), 1);
    }
};

TELVARION_TEST(TrackManagerTest)
#include "TrackManagerTest.moc"
