/*
 * Checks how the event data of an activity is read from JSON: single tasks, the steps of an
 * appeal, pages of activities and the steps of one event. Every test passes inline JSON through
 * replyObject to a fromJson and compares the outcome with expected values, often a
 * default-constructed object. Most inputs mix good values with ones of the wrong type, to pin down
 * that a bad value falls back to its default without spoiling its neighbours, and that a bad list
 * entry still counts as an entry.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerActivityPageData.h"
#include "api/activities/ServerVaskEventTasksData.h"

#include <QTest>

// Makes the struct known to the meta type system, so that it can be the type of a table column. It
// has to stand outside the class and before the first addColumn that uses it.
Q_DECLARE_METATYPE(ServerEventTaskData)

class ActivityEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEventTasks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerEventTaskData>("expected");

        QTest::newRow("empty") << QByteArray("{}") << ServerEventTaskData();
        // Text "42" is read as the time 42. The plan time "x" is no number but its key is there,
        // so it is present as 0; the null assignee is likewise present as an empty text.
        QTest::newRow("nulls are present")
            << QByteArray(R"({"created_at":"42","plan_time":"x","assignee":null})")
            << ServerEventTaskData("", "", 42, boost::none, "", boost::none, Q_INT64_C(0), "", "", QString(), false,
                                   false, false);
        // The null completion time is present as 0. The performee is a number, which is not
        // converted, so it is present but empty.
        QTest::newRow("completed null")
            << QByteArray(R"({"completed_at":null,"performee":12})")
            << ServerEventTaskData("", "", 0, Q_INT64_C(0), "", QString(), boost::none, "", "", boost::none, false,
                                   false, false);
        // 41.6 rounds to 42. The completion time of 5000000000 does not fit into 32 bits and must
        // come through whole.
        QTest::newRow("fractional time rounds")
            << QByteArray(R"({"created_at":41.6,"completed_at":5000000000})")
            << ServerEventTaskData("", "", 42, Q_INT64_C(5000000000), "", boost::none, boost::none, "", "",
                                   boost::none, false, false, false);
        // -1e300 is far below the qint64 range, so the result equals a task read from nothing.
        QTest::newRow("time beyond 64 bits") << QByteArray(R"({"created_at":-1e300})") << ServerEventTaskData();
        // Only a JSON boolean sets the flag: the text "true" leaves it false, and the numeric id
        // leaves the text id empty.
        QTest::newRow("flag as text") << QByteArray(R"({"download_available":"true","id":5})") << ServerEventTaskData();
        // The id, task and execution texts all differ, so a mix-up between those fields would
        // show.
        QTest::newRow("full")
            << QByteArray(R"({"id":"t1","task_id":"k1","execution_id":"e1","performee":"p","name":"Step",
                              "type":"form","download_available":true})")
            << ServerEventTaskData("t1", "k1", 0, boost::none, "e1", QStringLiteral("p"), boost::none, "Step",
                                   "form", boost::none, true, false, false);
    }

    void readsEventTasks()
    {
        QFETCH(QByteArray, json);
        QTEST(ServerEventTaskData::fromJson(replyObject(json)), "expected");
    }

    void readsTheStepsOfAnAppeal()
    {
        // Wrong types are placed among good ones: numeric ids where texts are read, a null inside
        // "completed", and an object where "active" should be a list. "events" is an object that
        // itself holds a list named "events".
        const ServerActivityEventsData steps = ServerActivityEventsData::fromJson(replyObject(R"({
            "active_tasks": {"subservice_id": 15, "subservice_guid": "sg", "process_id": "p1", "appeal_id": "a1",
                             "completed": [{"id": "c1"}, null], "active": {"id": "x"}},
            "events": {"subservice_id": "s", "event_id": "ev", "appeal_id": 3,
                       "events": [{"id": "e1"}, {"id": "e2"}]}
        })"));

        // The number 15 is not turned into text, yet the appeal id beside it is still read.
        QCOMPARE(steps.activeTasks.subserviceId, QString());
        QCOMPARE(steps.activeTasks.appealId, QStringLiteral("a1"));
        QCOMPARE(steps.activeTasks.completed.size(), 2);
        QCOMPARE(steps.activeTasks.completed[0].id, QStringLiteral("c1"));
        // The null entry becomes a default task instead of being dropped, so the positions in the
        // list match those in the JSON.
        QCOMPARE(steps.activeTasks.completed[1], ServerEventTaskData());
        // A single object is not taken as a list of one.
        QVERIFY(steps.activeTasks.active.isEmpty());
        QCOMPARE(steps.events.eventId, QStringLiteral("ev"));
        QCOMPARE(steps.events.appealId, QString());
        QCOMPARE(steps.events.events.size(), 2);
        QCOMPARE(steps.events.events[1].id, QStringLiteral("e2"));
    }

    void eventsGivenAsAnArrayGiveAnEmptyEvent()
    {
        const ServerActivityEventsData steps =
            ServerActivityEventsData::fromJson(replyObject(R"({"events":[{"event_id":"ev"}]})"));
        // The event id inside the array is not picked up: the whole result equals a default one.
        QCOMPARE(steps, ServerActivityEventsData());
    }

    void pageGivesEveryActivityTheRequestsType()
    {
        // The 5 in the content is no object but still yields an activity, so the page has two
        // entries, and both carry the type 9 passed in as the argument.
        const ServerActivityPageData page = ServerActivityPageData::fromJson(
            replyObject(R"({"total_pages":3,"total_elements":41,"content":[{},5]})"), 9);
        QCOMPARE(page.totalPages, 3);
        QCOMPARE(page.totalElements, 41);
        QCOMPARE(page.content.size(), 2);
        for (const ServerActivityData &activity : page.content)
            QCOMPARE(activity.activityTypeId, 9);

        // Content given as an object yields no activities, and the missing totals keep their
        // defaults.
        const ServerActivityPageData empty = ServerActivityPageData::fromJson(replyObject(R"({"content":{}})"), 9);
        QCOMPARE(empty, ServerActivityPageData());
    }

    void readsEventSteps()
    {
        // The input holds a flag given as text, a number among the documents and a key in a
        // different letter case; the checks below show what each one leads to.
        const ServerVaskEventTasksData steps = ServerVaskEventTasksData::fromJson(replyObject(R"({
            "appeal_id": "a1", "subservice_id": "s1", "active_task_id": "t1", "subservice_guid": "g1",
            "autocomplete": "true",
            "vask_documents": [{}, 7],
            "vask_entities": [{"name": "E"}],
            "vask_xsdtabs": [{}],
            "vask_checkLists": [{"name": "C1"}, {"name": "C2"}]
        })"));

        QCOMPARE(steps.appealId, QStringLiteral("a1"));
        QCOMPARE(steps.activeTaskId, QStringLiteral("t1"));
        QCOMPARE(steps.subserviceGuid, QStringLiteral("g1"));
        QVERIFY(!steps.autocomplete);
        // The 7 is read like an empty object, so both entries are equal.
        QCOMPARE(steps.documents, QList<ServerVaskReserveData>({ServerVaskReserveData::fromJson({}),
                                                               ServerVaskReserveData::fromJson({})}));
        QCOMPARE(steps.entities.size(), 1);
        QCOMPARE(steps.entities[0].name, QStringLiteral("E"));
        QVERIFY(steps.xsdTabs.isEmpty()); // the key is case-sensitive
        QCOMPARE(steps.checkLists.size(), 2);
        QCOMPARE(steps.checkLists[1].name, QStringLiteral("C2"));

        // The counterpart of the text "true" above: a real JSON boolean does set the flag.
        QVERIFY(ServerVaskEventTasksData::fromJson(replyObject(R"({"autocomplete":true})")).autocomplete);
    }
};

TELVARION_TEST(ActivityEventsTest)
#include "ActivityEventsTest.moc"
