/*
 * Checks how activities get their object markers and inspectors, and that what a request delivers
 * is also what the store returns afterwards. The marker test calls the static numbering directly
 * on lists built by hand. The others each build a fresh fixture, script the server's reply first,
 * run the request inside settles, and then read the store back through the same interactor.
 */
#include "FakeDBusService.h"
#include "TaskDetailsFixture.h"
#include "TestRegistry.h"

#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "storage/repositories/TaskRepository.h"

#include <QTest>

namespace {

// The coordinates go in unchecked, so a test can build an incomplete point. A non-zero markerId
// serves as a sentinel that shows whether the numbering touched the object.
ServerObjectData object(const QString &name, const QList<double> &coordinates, int markerId = 0)
{
    return ServerObjectData(name, QString(), ServerGeometryData(coordinates, QStringLiteral("Point")), markerId);
}

ServerActivityData activityWith(const QList<ServerObjectData> &objects)
{
    ServerActivityData activity;
    activity.objects = objects;
    return activity;
}

const QString pagePath = QStringLiteral("/api/v1/actor/activity_type/3/appeals");

/** The activity use cases over the task details use cases, as the composition root wires them. */
struct ActivitiesFixture : TaskDetailsFixture
{
    // The base fixture is constructed before this member and destroyed after it, so the borrowed
    // raw pointers stay valid for the interactor's whole life.
    ProgressActivitiesListInteractor activities{client.repository.get(), tasks.get(), interactor.get()};
};

QStringList inspectorNames(const QList<ServerInspectorData> &inspectors)
{
    QStringList names;
    for (const ServerInspectorData &inspector : inspectors)
        names.append(inspector.name);
    return names;
}

} // namespace

class ActivitiesListInteractorTest : public QObject
{
    Q_OBJECT

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void objectsAtOnePlaceShareAMarker()
    {
        ServerObjectData withoutGeometry = object(QStringLiteral("no place"), {}, 7);
        // Removes the geometry altogether, which is a different case from a geometry whose
        // coordinate list is empty or too short.
        withoutGeometry.geometry = boost::none;
        QList<ServerActivityData> page = {
            activityWith({object(QStringLiteral("a"), {55.5, 37.5}), object(QStringLiteral("single"), {55.5}, 9)}),
            activityWith({object(QStringLiteral("b"), {55.5, 37.5}), object(QStringLiteral("c"), {56.0, 38.0}),
                          object(QStringLiteral("swapped"), {37.5, 55.5}), withoutGeometry}),
        };

        ProgressActivitiesListInteractor::assignObjectMarkerIds(page);

        const auto markerIds = [&](int activity) {
            QList<int> ids;
            for (const ServerObjectData &item : page.at(activity).objects)
                ids.append(item.markerId);
            return ids;
        };
        // "a" is the first place on the page and takes 1. "single" has one coordinate, which makes
        // no place, so it keeps its 9 and uses up no number.
        QCOMPARE(markerIds(0), QList<int>({1, 9}));
        // Numbering runs across the activities of a page: "b" lies where "a" does and gets 1
        // again, "c" opens 2. "swapped" opens 3 because the order of the coordinates counts, and
        // the object without geometry keeps 7.
        QCOMPARE(markerIds(1), QList<int>({1, 2, 3, 7}));

        // Every page is numbered from 1 again.
        QList<ServerActivityData> next = {activityWith({object(QStringLiteral("c"), {56.0, 38.0})})};
        ProgressActivitiesListInteractor::assignObjectMarkerIds(next);
        QCOMPARE(next.first().objects.first().markerId, 1);
    }

    void pageIsStoredWithItsMarkers()
    {
        ActivitiesFixture fixture;
        ProgressActivitiesListInteractor &interactor = fixture.activities;
        // Both objects lie at the same point but belong to different activities, so their marker
        // shows whether the page was numbered as a whole.
        fixture.server().setReply(QStringLiteral("GET"), pagePath, 200, R"({"content":[
            {"id":"a-1","vask_id":"v-1","status":{"code":"process"},
             "objects":[{"name":"склад","geometry":{"type":"Point","coordinates":[55.5,37.5]}}]},
            {"id":"a-2","vask_id":"v-2","status":{"code":"process"},
             "objects":[{"name":"цех","geometry":{"type":"Point","coordinates":[55.5,37.5]}}]}]})");

        QList<ServerActivityData> delivered;
        QVERIFY(settles([&](auto done, auto error) {
            interactor.loadActivitiesFromApi(3, 0, QString(), QStringLiteral("visible"), storing(&delivered, done), error);
        }));
        QCOMPARE(delivered.size(), 2);
        // The second activity is the telling one: numbering each object separately would give 2
        // here.
        QCOMPARE(delivered.at(1).objects.first().markerId, 1);

        QList<ServerActivityData> stored;
        QVERIFY(interactor.loadActivitiesFromDb(stored, 3, false));
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(1).objects.first().markerId, 1);

        // The lookup goes by vask_id within an activity type, not by id: "v-2" finds the activity
        // whose id is "a-2".
        const ServerActivityData second = interactor.getActivityFromDb(3, QStringLiteral("v-2"));
        QCOMPARE(second.id, QStringLiteral("a-2"));
        QCOMPARE(second.objects.size(), 1);
        QCOMPARE(second.objects.first().name, QStringLiteral("цех"));
        // Nothing was loaded for type 4, so the same vask_id misses there and yields a
        // default-constructed activity.
        QCOMPARE(interactor.getActivityFromDb(4, QStringLiteral("v-2")), ServerActivityData());
    }

    void cardTakesTheInspectorsOfItsAppeal_data()
    {
        QTest::addColumn<QByteArray>("appealInspectors");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("two inspectors") << QByteArray(R"([{"id":"i-2","name":"Петров"},{"id":"i-3","name":"Сидоров"}])")
                                        << QStringList({"Петров", "Сидоров"});
        // An empty list still replaces the card's own inspectors; it does not mean "keep what the
        // card had".
        QTest::newRow("none") << QByteArray("[]") << QStringList();
    }

    void cardTakesTheInspectorsOfItsAppeal()
    {
        QFETCH(QByteArray, appealInspectors);
        QFETCH(QStringList, names);
        ActivitiesFixture fixture;
        // The card names its own inspector, Иванов, nested under "person", while the appeal lists
        // its inspectors flat. Neither row expects Иванов, so a result that merges the two lists
        // or prefers the card's own fails.
        fixture.server().setReply(
            QStringLiteral("GET"), pagePath + QStringLiteral("/a-1"), 200,
            R"({"id":"a-1","vask_id":"v-1","status":{"code":"process"},
                "inspectors":[{"person":{"id":"i-1","name":"Иванов"}}],
                "appeal_info":{"inspectors":)" + appealInspectors + "}}");

        ServerActivityData card;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.activities.loadActivityCardFromApi(3, QStringLiteral("a-1"), storing(&card, done), error);
        }));
        QCOMPARE(inspectorNames(card.inspectors), names);
        const ServerActivityData stored = fixture.activities.getActivityFromDb(3, QStringLiteral("v-1"));
        QCOMPARE(stored.id, QStringLiteral("a-1"));
        QCOMPARE(inspectorNames(stored.inspectors), names);
    }

    void emptyOrFailedPageStoresNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");

        // An empty page is a success with nothing to store, so it must end through done and not
        // through error.
        QTest::newRow("empty page") << 200 << QByteArray(R"({"content":[]})") << true;
        QTest::newRow("failed request") << 500 << QByteArray(R"({"message":"Ошибка"})") << false;
    }

    void emptyOrFailedPageStoresNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        ActivitiesFixture fixture;
        ProgressActivitiesListInteractor &interactor = fixture.activities;
        fixture.server().setReply(QStringLiteral("GET"), pagePath, status, body);

        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            interactor.loadActivitiesFromApi(3, 0, QString(), QStringLiteral("visible"),
                                             [done](const QList<ServerActivityData> &) { done(); }, error);
        }, &message));
        // Ties the outcome to the row: the message stays empty for the 200 reply and must carry
        // some text for the 500 one.
        QCOMPARE(message.isEmpty(), succeeds);
        QList<ServerActivityData> stored;
        // With nothing stored for the type, the load returns false and leaves the list empty.
        QVERIFY(!interactor.loadActivitiesFromDb(stored, 3, false));
        QVERIFY(stored.isEmpty());
    }
};

TELVARION_TEST(ActivitiesListInteractorTest)
#include "ActivitiesListInteractorTest.moc"
