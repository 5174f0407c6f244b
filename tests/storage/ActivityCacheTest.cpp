/*
 * Saves activities and appeal steps through TaskDao and TaskRepository, reads them back from the
 * database and checks what a second save keeps, replaces or removes. The helpers build fixed
 * records whose ids follow from their arguments, so a test can rebuild an equal record instead of
 * holding on to the first. Saving also writes stored state, such as the downloaded flag, back into
 * the passed object, which is why the tests keep pages and steps in named variables. The database
 * is made anew before each test, so row ids and counts hold only within one test.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "storage/dao/TaskDao.h"
#include "storage/repositories/TaskRepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// QTest::addColumn and QFETCH carry the object inside a QVariant, which needs this declaration. It
// has to stand at global scope, before the first use of the type as a column.
Q_DECLARE_METATYPE(ServerObjectData)

namespace {

// Builds an activity with one or more entries in subjects, objects, inspectors and media files.
// Documents are left out; the document test adds its own. The activity type is not set here
// either: it comes from the number passed to the save call.
ServerActivityData activity(const QString &vaskId, const QString &statusCode)
{
    ServerActivityData activity;
    activity.id = QStringLiteral("id-") + vaskId;
    activity.vaskId = vaskId;
    activity.shortNum = QStringLiteral("12");
    // The same number for each activity made here, so a lookup by number can single out a record
    // only while one such activity is stored.
    activity.num = 12;
    activity.status = ServerActivityStatusData(statusCode, QStringLiteral("guid"), QStringLiteral("name"));
    // Three entries, so that a later save with two or one shows whether surplus rows are removed.
    // Just the first has a second value; the others exercise absent fields.
    activity.subjects = {ServerSubjectData(QStringLiteral("s1"), QStringLiteral("inn"), boost::none, boost::none),
                         ServerSubjectData(QStringLiteral("s2"), boost::none, boost::none, boost::none),
                         ServerSubjectData(QStringLiteral("s3"), boost::none, boost::none, boost::none)};
    activity.objects = {ServerObjectData(QStringLiteral("o1"), QStringLiteral("addr"),
                                         ServerGeometryData(QList<double>{37.6, 55.7}, QStringLiteral("Point")), 4)};
    activity.inspectors = {ServerInspectorData(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("a"),
                                               QStringLiteral("p"), QStringLiteral("e"), QStringLiteral("m"))};
    activity.mediaFiles = {ServerMediaFileData(QStringLiteral("rec"), 15, 90, 1, QStringLiteral("srt"),
                                               QStringLiteral("video"), QStringLiteral("url"), true, false,
                                               boost::none)};
    return activity;
}

/** The ids of the records, sorted: the cache reads without an order. */
template<typename Record>
QStringList sortedIds(const QList<Record> &records, QString Record::*id)
{
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.*id);
    // Expected lists in the tests must therefore be written in sorted order, not in the order of
    // saving: "near" comes before "open" although "open" was saved first.
    ids.sort();
    return ids;
}

QStringList vaskIds(const QList<ServerActivityData> &activities)
{
    return sortedIds(activities, &ServerActivityData::vaskId);
}

ServerEventTaskData task(const QString &id, const QString &executionId)
{
    return ServerEventTaskData(id, QStringLiteral("k-") + id, 100, boost::none, executionId, boost::none,
                               boost::none, QStringLiteral("Step ") + id, QStringLiteral("form"), boost::none, true,
                               false, false);
}

// Spreads four tasks over three lists: c1 completed, a1 and a2 active, v1 under the event. The
// task and execution ids do not depend on the appeal, so two calls with different appeal ids give
// the same tasks under two appeals, which the flag tests rely on.
ServerActivityEventsData steps(const QString &appealId)
{
    return ServerActivityEventsData(
        ServerSubserviceProcessData(QStringLiteral("s"), QStringLiteral("g"), QStringLiteral("p"), appealId,
                                    {task(QStringLiteral("c1"), QStringLiteral("e1"))},
                                    {task(QStringLiteral("a1"), QStringLiteral("e2")),
                                     task(QStringLiteral("a2"), QStringLiteral("e3"))}),
        ServerEventData(QStringLiteral("s"), QStringLiteral("g"), QStringLiteral("ev"), appealId,
                        {task(QStringLiteral("v1"), QStringLiteral("e4"))}));
}

QStringList taskIds(const QList<ServerEventTaskData> &tasks)
{
    return sortedIds(tasks, &ServerEventTaskData::id);
}

} // namespace

// Qt Test finds the tests as private slots and runs them by itself; init() and names ending in
// _data are special to it. A helper added among the slots would be run as a test if it took no
// arguments.
class ActivityCacheTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_manager;
    // Lives as long as the test object, across all the database resets, so it has to work on
    // whichever database is current when a method is called.
    TaskDao m_dao;

private slots:
    // Qt Test calls this before each test function and again before each data row. That lets the
    // tests reuse the id v1 without meeting rows left by another.
    void init()
    {
        DatabaseFixture::freshDatabase();
    }

    void savedPageLoadsBackWithItsChildLists()
    {
        ServerActivityData stored = activity(QStringLiteral("v1"), QStringLiteral("process"));
        stored.erpId = QStringLiteral("erp");
        // Above 4294967295, the largest unsigned 32-bit value, so a time cut to 32 bits anywhere
        // on the way would not compare equal.
        stored.createdAt = Q_INT64_C(5000000000);
        QList<ServerActivityData> page = {stored};
        QVERIFY(m_dao.saveActivities(3, page));

        QList<ServerActivityData> loaded;
        QVERIFY(m_dao.loadActivities(loaded, 3, false));
        // QCOMPARE leaves the test function on failure, so first() below is not reached with an
        // empty list.
        QCOMPARE(loaded.size(), 1);
        const ServerActivityData &read = loaded.first();
        QCOMPARE(read.id, stored.id);
        QCOMPARE(read.num, 12);
        QCOMPARE(read.activityTypeId, 3);
        QCOMPARE(read.createdAt, Q_INT64_C(5000000000));
        QCOMPARE(read.erpId, boost::make_optional(QStringLiteral("erp")));
        // Absent values come back present and empty.
        QCOMPARE(read.reglamentCode, boost::make_optional(QString()));
        QCOMPARE(read.beginDate, boost::make_optional(Q_INT64_C(0)));
        // Only the status code survives the round trip: the helper sets a guid and a name, and
        // both are expected back empty.
        QCOMPARE(read.status, ServerActivityStatusData(QStringLiteral("process"), QString(), QString()));
        QCOMPARE(read.subjects.first(),
                 ServerSubjectData(QStringLiteral("s1"), QStringLiteral("inn"), QString(), QString()));
        QCOMPARE(read.objects, stored.objects);
        QCOMPARE(read.inspectors, stored.inspectors);
        QCOMPARE(read.mediaFiles, stored.mediaFiles);
    }

    void downloadedFlagSurvivesASecondSave()
    {
        QList<ServerActivityData> page = {activity(QStringLiteral("v1"), QStringLiteral("process")),
                                          activity(QStringLiteral("v2"), QStringLiteral("process"))};
        QVERIFY(m_dao.saveActivities(3, page));
        QVERIFY(!m_dao.isActivityDownloaded(QStringLiteral("v1")));
        QVERIFY(m_dao.setActivityDownloaded(QStringLiteral("v1")));

        // Built anew, so the flag is not carried over from the first list. It can reach the new
        // objects only from the database, during the save.
        QList<ServerActivityData> again = {activity(QStringLiteral("v1"), QStringLiteral("process")),
                                           activity(QStringLiteral("v2"), QStringLiteral("process"))};
        QVERIFY(m_dao.saveActivities(3, again));
        QVERIFY(again.at(0).isDownloadedActivity);
        QVERIFY(!again.at(1).isDownloadedActivity);
        QVERIFY(m_dao.isActivityDownloaded(QStringLiteral("v1")));

        QList<ServerActivityData> downloaded;
        QVERIFY(m_dao.loadDownloadedActivities(downloaded, 3, false));
        QCOMPARE(vaskIds(downloaded), QStringList({QStringLiteral("v1")}));
    }

    void unknownActivityIsNotDownloaded()
    {
        // Has to exist before the call to catch its message. The result alone is not enough: a
        // stored activity that is not downloaded gives false too.
        MessageCatcher catcher;
        QVERIFY(!m_dao.isActivityDownloaded(QStringLiteral("nope")));
        QVERIFY(catcher.contains(QStringLiteral("No results for vaskId:")));
    }

    void selectionsFollowTheStatusCode()
    {
        // The second argument of activitiesByType picks completed or not completed. "done" falls
        // under true. "near" falls under false, because its capital C makes it a different code:
        // the match is case-sensitive. "open" falls under false as well.
        QList<ServerActivityData> page = {activity(QStringLiteral("done"), QStringLiteral("complete")),
                                          activity(QStringLiteral("open"), QStringLiteral("process")),
                                          activity(QStringLiteral("near"), QStringLiteral("Complete")),
                                          activity(QStringLiteral("other"), QStringLiteral("complete"))};
        QVERIFY(m_dao.saveActivities(3, page));
        QList<ServerActivityData> otherType = {activity(QStringLiteral("elsewhere"), QStringLiteral("complete"))};
        QVERIFY(m_dao.saveActivities(4, otherType));
        // Sets the column directly in the table. In SQL a comparison with NULL is neither true nor
        // false, and the row is expected in neither selection, even though it was saved as
        // complete.
        QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE activitydbitem SET statusCode = NULL WHERE vaskId = 'other'")));

        QCOMPARE(vaskIds(m_dao.activitiesByType(3, true)), QStringList({QStringLiteral("done")}));
        QCOMPARE(vaskIds(m_dao.activitiesByType(3, false)), QStringList({QStringLiteral("near"), QStringLiteral("open")}));

        // Completed on the server: the stored status follows.
        QList<ServerActivityData> completed = {activity(QStringLiteral("open"), QStringLiteral("complete"))};
        QVERIFY(m_dao.saveActivities(3, completed));
        QCOMPARE(vaskIds(m_dao.activitiesByType(3, true)), QStringList({QStringLiteral("done"), QStringLiteral("open")}));
        QCOMPARE(vaskIds(m_dao.activitiesByType(3, false)), QStringList({QStringLiteral("near")}));
    }

    void shorterListsReplaceTheStoredOnes()
    {
        QList<ServerActivityData> page = {activity(QStringLiteral("v1"), QStringLiteral("process"))};
        QVERIFY(m_dao.saveActivities(3, page));

        ServerActivityData shorter = activity(QStringLiteral("v1"), QStringLiteral("process"));
        shorter.subjects = {ServerSubjectData(QStringLiteral("n1"), boost::none, boost::none, boost::none),
                            ServerSubjectData(QStringLiteral("n2"), boost::none, boost::none, boost::none)};
        // In a page save an empty list is a real value: the stored objects are deleted. The single
        // save further down treats empty objects differently.
        shorter.objects = {};
        page = {shorter};
        QVERIFY(m_dao.saveActivities(3, page));
        // Three subjects were stored before. A save that only overwrote the leading rows would
        // leave s3 behind and give three here.
        QCOMPARE(m_dao.subjectsByVaskId(QStringLiteral("v1")).size(), 2);
        QCOMPARE(*m_dao.subjectsByVaskId(QStringLiteral("v1")).last().name, QStringLiteral("n2"));
        QVERIFY(m_dao.objectsByVaskId(QStringLiteral("v1")).isEmpty());

        // A card carries no objects of its own: it rewrites the other lists and leaves the objects.
        page = {activity(QStringLiteral("v1"), QStringLiteral("process"))};
        QVERIFY(m_dao.saveActivities(3, page));
        // The page save just above put the object back, so there is something to keep. The card
        // empties both objects and inspectors, and the results differ: one object remains, while
        // the inspectors are gone.
        ServerActivityData card = activity(QStringLiteral("v1"), QStringLiteral("process"));
        card.subjects = {ServerSubjectData(QStringLiteral("c1"), boost::none, boost::none, boost::none)};
        card.objects.clear();
        card.inspectors.clear();
        QVERIFY(m_dao.saveActivity(3, card));
        QCOMPARE(m_dao.subjectsByVaskId(QStringLiteral("v1")),
                 QList<ServerSubjectData>({ServerSubjectData(QStringLiteral("c1"), QString(), QString(), QString())}));
        QCOMPARE(m_dao.objectsByVaskId(QStringLiteral("v1")).size(), 1);
        QVERIFY(m_dao.inspectorsByVaskId(QStringLiteral("v1")).isEmpty());
    }

    void documentsComeBackOneFilePerGroup()
    {
        ServerActivityData stored = activity(QStringLiteral("v1"), QStringLiteral("process"));
        const ServerActivityFileData f1(QStringLiteral("f1"), QStringLiteral("pdf"), QStringLiteral("one"));
        const ServerActivityFileData f2(QStringLiteral("f2"), QStringLiteral("pdf"), QStringLiteral("two"));
        const ServerActivityFileData f3(QStringLiteral("f3"), QStringLiteral("png"), QStringLiteral("three"));
        // Two groups with three files go in and three documents come out: A with f1, A with f2 and
        // B with f3. Code that reads documents must accept the same group name more than once.
        stored.documents = {ServerActivityDocumentData(QStringLiteral("A"), {f1, f2}),
                            ServerActivityDocumentData(QStringLiteral("B"), {f3})};
        QList<ServerActivityData> page = {stored};
        QVERIFY(m_dao.saveActivities(3, page));

        // One row per file, numbered from 1 across both groups. The exact numbers depend on the
        // table being new.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT id FROM documentsfiledbitem ORDER BY id")),
                 (QVariantList{1, 2, 3}));
        QList<ServerActivityDocumentData> documents = m_dao.documentFilesByVaskId(QStringLiteral("v1"));
        // Sorted by file id because the group name A occurs twice and could not fix the order. The
        // comparison reads the first file, so each document must have at least one.
        std::sort(documents.begin(), documents.end(),
                  [](const ServerActivityDocumentData &a, const ServerActivityDocumentData &b) {
                      return a.files.first().id < b.files.first().id;
                  });
        QCOMPARE(documents, QList<ServerActivityDocumentData>({ServerActivityDocumentData(QStringLiteral("A"), {f1}),
                                                               ServerActivityDocumentData(QStringLiteral("A"), {f2}),
                                                               ServerActivityDocumentData(QStringLiteral("B"), {f3})}));
    }

    void objectsReadBackAsStored_data()
    {
        QTest::addColumn<ServerObjectData>("object");
        // Turns JSON text into nested QVariantLists: a line becomes a list of coordinate pairs, a
        // polygon a list of rings, each a list of pairs. Malformed text would give an empty list,
        // not an error.
        const auto json = [](const char *text) { return QJsonDocument::fromJson(text).array().toVariantList(); };
        // Here an absent address is expected back as absent, and the next row expects an empty
        // one, unlike subject fields, where absent text is expected as an empty string.
        QTest::newRow("no geometry, no address") << ServerObjectData(QStringLiteral("bare"), boost::none, boost::none, 0);
        QTest::newRow("empty geometry")
            << ServerObjectData(QStringLiteral("empty"), QString(), ServerGeometryData(), 0);
        QTest::newRow("point") << ServerObjectData(
            QStringLiteral("p"), QStringLiteral("addr"),
            ServerGeometryData(QList<double>{37.617635123456789, 55.755814}, QStringLiteral("Point")), 4);
        QTest::newRow("line") << ServerObjectData(
            QStringLiteral("l"), QStringLiteral("road"),
            ServerGeometryData(json("[[37.6, 55.7], [37.61, 55.71], [37.625, 55.7251]]"), QStringLiteral("LineString")),
            0);
        // Two rings, outer first and hole second, each ending on its starting point. The nesting
        // is one level deeper than for the line.
        QTest::newRow("polygon with a hole") << ServerObjectData(
            QStringLiteral("a"), boost::none,
            ServerGeometryData(json("[[[0, 0], [4, 0], [4, 4], [0, 0]], [[1, 1], [2, 1], [2, 2], [1, 1]]]"),
                               QStringLiteral("Polygon")),
            0);
    }

    void objectsReadBackAsStored()
    {
        QFETCH(ServerObjectData, object);
        ServerActivityData stored = activity(QStringLiteral("v1"), QStringLiteral("process"));
        stored.objects = {object};
        QList<ServerActivityData> page = {stored};
        QVERIFY(m_dao.saveActivities(3, page));
        QCOMPARE(m_dao.objectsByVaskId(QStringLiteral("v1")), QList<ServerObjectData>({object}));
        // Reads the same object a second way, as part of the whole activity, so both loading paths
        // must rebuild the geometry alike.
        QCOMPARE(m_dao.activityByVaskId(3, QStringLiteral("v1")).objects, QList<ServerObjectData>({object}));
    }

    void activityByNumFindsTheFirstRow()
    {
        QList<ServerActivityData> page = {activity(QStringLiteral("v1"), QStringLiteral("process"))};
        QVERIFY(m_dao.saveActivities(3, page));
        ServerActivityData found;
        QVERIFY(m_dao.activityByNum(found, 12));
        QCOMPARE(found.vaskId, QStringLiteral("v1"));
        // The lookup fills only the activity's own fields: three subjects were saved, yet none are
        // loaded. Callers that need the child lists must fetch them separately.
        QVERIFY(found.subjects.isEmpty());
        ServerActivityData untouched = activity(QStringLiteral("x"), QString());
        // On a miss the call returns false and leaves the output object as it was, so a caller
        // must check the result before using it.
        QVERIFY(!m_dao.activityByNum(untouched, 13));
        QCOMPARE(untouched.vaskId, QStringLiteral("x"));
    }

    void appealStepsLoadBackInTheirLists()
    {
        ServerActivityEventsData saved = steps(QStringLiteral("ap1"));
        // The outer events is the event record, the inner one its task list. The two times differ
        // by one, so swapped columns would show.
        saved.events.events.first().createdAt = Q_INT64_C(5000000000);
        saved.events.events.first().completedAt = Q_INT64_C(5000000001);
        QVERIFY(m_dao.saveActivityEvents(3, QStringLiteral("ap1"), saved));

        const ServerActivityEventsData loaded = m_dao.loadActivityEvents(3, QStringLiteral("ap1"));
        QCOMPARE(loaded.activeTasks.processId, QStringLiteral("p"));
        QCOMPARE(taskIds(loaded.activeTasks.completed), QStringList({QStringLiteral("c1")}));
        QCOMPARE(taskIds(loaded.activeTasks.active), QStringList({QStringLiteral("a1"), QStringLiteral("a2")}));
        QCOMPARE(loaded.events.eventId, QStringLiteral("ev"));
        QCOMPARE(loaded.events.events.size(), 1);
        const ServerEventTaskData &eventTask = loaded.events.events.first();
        QCOMPARE(eventTask.createdAt, Q_INT64_C(5000000000));
        QCOMPARE(eventTask.completedAt, boost::make_optional(Q_INT64_C(5000000001)));
        // Absent values come back present and empty.
        QCOMPARE(eventTask.planTime, boost::make_optional(Q_INT64_C(0)));
        QCOMPARE(eventTask.performee, boost::make_optional(QString()));

        // With both optional filters absent the result is empty, not everything, although four
        // tasks are stored for this appeal.
        QVERIFY(m_dao.activityTasksByAppeal(QStringLiteral("ap1"), boost::none, boost::none).isEmpty());
        // Another activity type finds neither the process nor the event.
        QCOMPARE(m_dao.loadActivityEvents(4, QStringLiteral("ap1")), ServerActivityEventsData());
    }

    void downloadedTaskKeepsItsFlagUnderAnotherAppeal()
    {
        ServerActivityEventsData first = steps(QStringLiteral("ap1"));
        QVERIFY(m_dao.saveActivityEvents(3, QStringLiteral("ap1"), first));
        // The task is built anew, so it is matched by its values and not by being the object that
        // was saved.
        QVERIFY(m_dao.setActivityTaskDownloaded(task(QStringLiteral("a1"), QStringLiteral("e2"))));

        ServerActivityEventsData second = steps(QStringLiteral("ap2"));
        QVERIFY(m_dao.saveActivityEvents(3, QStringLiteral("ap2"), second));
        // The second save finds a1 already downloaded under ap1 and sets the flag on the passed
        // object as well as on the new ap2 row. a2 was never marked and stays clear.
        QVERIFY(second.activeTasks.active.first().downloadedActivity);
        QVERIFY(!second.activeTasks.active.last().downloadedActivity);

        const QMap<QString, ServerEventTaskData> byAppeal = m_dao.activityTasksById(QStringLiteral("a1"));
        // The map is keyed by appeal id, one entry for each appeal holding the task. QMap keeps
        // keys sorted, so the order here is fixed.
        QCOMPARE(byAppeal.keys(), QStringList({QStringLiteral("ap1"), QStringLiteral("ap2")}));
        QVERIFY(byAppeal.value(QStringLiteral("ap2")).downloadedActivity);
        // The single key equals the activity type number given to both saves.
        QCOMPARE(m_dao.activeTasksByAppeal(QStringLiteral("ap2")).keys(), QList<int>({3}));
    }

    void autocompleteIsSetOnEveryRowOfTheTask()
    {
        ServerActivityEventsData first = steps(QStringLiteral("ap1"));
        QVERIFY(m_dao.saveActivityEvents(3, QStringLiteral("ap1"), first));
        ServerActivityEventsData second = steps(QStringLiteral("ap2"));
        QVERIFY(m_dao.saveActivityEvents(3, QStringLiteral("ap2"), second));
        // Here v1 is the event task from steps(), not an activity. It is stored once under each
        // appeal, and one call must reach both rows.
        QVERIFY(m_dao.setActivityTaskAutocomplete(QStringLiteral("v1"), true));
        for (const ServerEventTaskData &stored : m_dao.activityTasksById(QStringLiteral("v1")))
            QVERIFY(stored.autocomplete);
    }

    void repositoryForwardsAndSkipsAnEmptyPage()
    {
        // The repository gets a pointer to the manager, which is a member and so outlives this
        // local object.
        TaskRepository repository(&m_manager);
        QList<ServerActivityData> none;
        // An empty page counts as success and writes nothing, so callers need no check of their
        // own.
        QVERIFY(repository.saveActivities(3, none));
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("activitydbitem")), 0);

        QList<ServerActivityData> page = {activity(QStringLiteral("v1"), QStringLiteral("process"))};
        QVERIFY(repository.saveActivities(3, page));
        QVERIFY(repository.setActivityDownloaded(QStringLiteral("v1")));
        // The page was filled before the flag was set, and the setter received only the id, so a
        // true answer has to come from the database.
        QVERIFY(repository.isActivityDownloaded(page.first()));
        QList<ServerActivityData> loaded;
        QVERIFY(repository.loadDownloadedActivities(loaded, 3, false));
        // Unlike the lookup by number, loading downloaded activities brings the child lists along.
        QCOMPARE(loaded.first().subjects.size(), 3);

        ServerActivityEventsData events = steps(QStringLiteral("ap1"));
        QVERIFY(repository.saveActivityEvents(3, QStringLiteral("ap1"), events));
        QVERIFY(repository.setActivityTaskDownloaded(events.events.events.first()));
        QVERIFY(repository.loadActivityEvents(3, QStringLiteral("ap1")).events.events.first().downloadedActivity);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class; without it the meta-object code would be missing at link time.
TELVARION_TEST(ActivityCacheTest)
#include "ActivityCacheTest.moc"
