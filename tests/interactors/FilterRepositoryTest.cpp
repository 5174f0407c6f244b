/*
 * Checks how a fetched filter set becomes the body of a task list request, and which of its
 * filters are kept in the database. A fixture is given the server's replies first; then a call
 * fetches the filters and, if that succeeds, asks for the tasks with a body built from them. The
 * recorded bodies and the kept filters are compared with the expected ones. The radius for a map
 * zoom is also tested by itself, since it goes into the distance filter as text.
 */
#include "TaskListFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "interactors/filters/DistanceFilter.h"

#include <QTest>

/** Starts one request of the task lists; `done` is called from its success callback. */
using TaskListCall = std::function<void(TaskListFixture &, const std::function<void()> &done, const ErrorCallback &)>;
// Lets a data table carry the calls: QTest::addColumn and QFETCH work only with types known to
// Qt's meta type system.
Q_DECLARE_METATYPE(TaskListCall)

class FilterRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // A member, so it outlives the fixtures that receive a pointer to it.
    DatabaseManager m_database;

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The radius is halved with each zoom step and capped at 50000. From 39062.5 at zoom 11, three
    // steps give 39062.5 / 8 = 4882.8125 at zoom 14. Zoom 10 would give 78125, so the cap applies
    // there and below.
    void radiusFollowsTheZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("radius");

        QTest::newRow("negative zoom is capped") << -3.0 << "50000";
        QTest::newRow("zoom 10 is capped") << 10.0 << "50000";
        QTest::newRow("zoom 11") << 11.0 << "39062.5";
        QTest::newRow("zoom 14") << 14.0 << "4882.8125";
        QTest::newRow("zoom 16") << 16.0 << "1220.703125";
        QTest::newRow("zoom 20") << 20.0 << "76.2939453125";
    }

    void radiusFollowsTheZoom()
    {
        QFETCH(double, zoom);
        QFETCH(QString, radius);
        // Compared as text, because the request sends the distance as a string. All digits must
        // appear, with no exponent.
        QCOMPARE(DistanceFilter::radiusText(zoom), radius);
    }

    // Each row pairs a way of asking for tasks with the filter set the server returns and the
    // complete body expected for it.
    void taskListBodyIsBuiltFromTheFilterSet_data()
    {
        QTest::addColumn<TaskListCall>("call");
        QTest::addColumn<QByteArray>("filterSet");
        QTest::addColumn<QByteArray>("expectedBody");

        // Zoom 15 gives the radius 2441.40625 expected in the first row: half of the 4882.8125 of
        // zoom 14.
        const TaskListCall aroundMap = [](TaskListFixture &fixture, auto done, auto error) {
            fixture.progress->proceedNewLocations(55.75, 37.61, 15, done, error);
        };
        // Drops the delivered tasks, since these rows look only at the request.
        const TaskListCall executed = [](TaskListFixture &fixture, auto done, auto error) {
            fixture.executed->loadAndSave([done](const QList<TaskItem> &) { done(); }, error);
        };

        QTest::newRow("first of two distance entries, radius of zoom 15")
            << aroundMap << filterSetReply()
            << QByteArray(R"({"filters":[{"id":4,"name":"Расстояние","type":"distance","filter_attribute":7,
                                          "value":{"lat":55.75,"lon":37.61,"distance":"2441.40625"}}],
                              "issue_type_filters":[],"actualities":[]})");
        // Without a distance entry to fill in, the tasks are still requested, only with no
        // filters.
        QTest::newRow("no distance entry")
            << aroundMap
            << QByteArray(R"({"filters":[{"id":11,"name":"Важность","type":"list"}]})")
            << QByteArray(R"({"filters":[],"issue_type_filters":[],"actualities":[]})");
        // No place is passed in, so the coordinates in the body are the defaults. Zoom 1 is far
        // below the point where the cap applies, hence 50000.
        QTest::newRow("fresh installation asks around the default place at zoom 1")
            << TaskListCall([](TaskListFixture &fixture, auto done, auto error) {
                   fixture.progress->proceedCurrentLocation(done, error);
               })
            << filterSetReply()
            << QByteArray(R"({"filters":[{"id":4,"name":"Расстояние","type":"distance","filter_attribute":7,
                                          "value":{"lat":55.7542,"lon":37.6155,"distance":"50000"}}],
                              "issue_type_filters":[],"actualities":[]})");
        // Never a distance filter: one around 0, 0 would hide the executed tasks of everyone else.
        QTest::newRow("executed tasks: stage types only")
            << executed << filterSetReply()
            << QByteArray(R"({"filters":[{"id":13,"name":"stage_type","type":"list","filter_attribute":5,
                                          "value":{"ids":[21,23]},"check_all":false}],
                              "issue_type_filters":[],"actualities":[10]})");
        // With no stage_type entry the filter list is empty, but the actuality 10 is still sent.
        QTest::newRow("executed tasks without stage filter")
            << executed
            << QByteArray(R"({"filters":[{"id":4,"name":"Расстояние","type":"distance"}]})")
            << QByteArray(R"({"filters":[],"issue_type_filters":[],"actualities":[10]})");
    }

    void taskListBodyIsBuiltFromTheFilterSet()
    {
        QFETCH(TaskListCall, call);
        QFETCH(QByteArray, filterSet);
        QFETCH(QByteArray, expectedBody);
        TaskListFixture fixture(&m_database);
        // Both replies are set before the call, because the call fetches the filters and then the
        // tasks without a pause between.
        fixture.replyFilters(filterSet);
        fixture.replyTasks(R"({"executions_assigned":[]})");

        QString message;
        QVERIFY(settles([&](auto done, auto error) { call(fixture, done, error); }, &message));
        // An error settles the call as well, so an empty message is what proves success.
        QVERIFY2(message.isEmpty(), qPrintable(message));
        const QList<QJsonObject> bodies = fixture.taskRequestBodies();
        // Also guards the next line, since first() must not be called on an empty list.
        QCOMPARE(bodies.size(), 1);
        // Parsed objects are compared, so spacing and key order do not matter, while a missing or
        // additional key fails.
        QCOMPARE(bodies.first(), jsonObject(expectedBody));
    }

    // The caller receives the whole set, but only the "Важность" list is kept: the distance
    // entries and the stage_type list are not among the stored filters.
    void fetchedSetKeepsOnlyTheNamedListFilters()
    {
        TaskListFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        FiltersItem delivered;
        QVERIFY(settles([&](auto done, auto error) { fixture.filters.getFilters(storing(&delivered, done), error); }));

        QCOMPARE(delivered.distanceFilters.size(), 2);
        const QList<FilterItem> expected = {FilterItem(11, QStringLiteral("Важность"), QStringLiteral("list"), 3,
                                                       {FilterItemValue(1, QStringLiteral("Высокая"), 1),
                                                        FilterItemValue(2, QStringLiteral("Низкая"), 2)})};
        // Read here through the progress interactor and further down through the repository; both
        // must show the same kept filters.
        QCOMPARE(fixture.progress->getFiltersFromDb(), expected);

        // A failed fetch leaves the kept filters alone and asks for no tasks.
        fixture.replyFilters(R"({"message":"Сервис недоступен"})", 500);
        fixture.replyTasks("{}");
        QString message;
        // The filters are fetched before the tasks, so a failure there has to stop the call before
        // any task request.
        QVERIFY(settles([&](auto done, auto error) { fixture.progress->proceedNewLocations(1, 2, 15, done, error); },
                        &message));
        QVERIFY(!message.isEmpty());
        QCOMPARE(fixture.filters.getFiltersFromDb(), expected);
        QVERIFY(fixture.taskRequestBodies().isEmpty());
    }

    // An empty set that was fetched successfully replaces the kept filters, unlike a failed fetch,
    // which leaves them as they were.
    void emptyFetchedSetEmptiesTheKeptFilters()
    {
        TaskListFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        QVERIFY(settles([&](auto done, auto error) {
            fixture.filters.getFilters([done](const FiltersItem &) { done(); }, error);
        }));
        // Shows that there was something to remove; otherwise the last check would prove nothing.
        QCOMPARE(fixture.filters.getFiltersFromDb().size(), 1);

        fixture.replyFilters(R"({"filters":[]})");
        QVERIFY(settles([&](auto done, auto error) {
            fixture.filters.getFilters([done](const FiltersItem &) { done(); }, error);
        }));
        QVERIFY(fixture.filters.getFiltersFromDb().isEmpty());
    }
};

TELVARION_TEST(FilterRepositoryTest)
#include "FilterRepositoryTest.moc"
