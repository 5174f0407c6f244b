/*
 * Drives ActivityModel, its sign dialog and its conference part against a scripted HTTP server,
 * then checks properties, signals, stored rows and the requests that were sent. A test builds its
 * own ActivityFixture, selects a card from inline JSON, scripts the replies it needs and calls the
 * model's methods by name. Replies must be scripted and spies connected before the call that
 * triggers them, because some signals fire inside the call itself. Asynchronous results are
 * awaited through a spy or a retrying check, and a fixed wait is added where the point is that
 * nothing more happens. Delayed or held replies open a window in which a test changes the
 * selection, presses again or switches accounts before the answer lands.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "ActivityFixture.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RefusedInserts.h"
#include "TestRegistry.h"

#include "common/utils/FormatUtils.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "model/account/AgentDataHeader.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QJsonArray>

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using MetaCall::invoke;

namespace {

// Activity type 4 and appeal A1 in these paths are the identity a card selected from "{}" ends up
// with. A test that selects a card with another id no longer matches them.
const QString stepsPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/steps");
const QString signRequestsPath = QStringLiteral("/api/v1/actor/sign_requests");

// Builds the steps path of a single event, so replies and recorded requests can be told apart by
// event: "e2" gives the path ending in /appeals/A1/events/e2/steps.
QString eventStepsPath(const QString &eventId)
{
    return QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/steps").arg(eventId);
}

/** The events of appeal "A1": "Первое" (e1, created at 0) and "Второе" (e2, created 5 March 2024, 09:30 UTC). */
const QByteArray twoEvents = R"({"events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
    "events":[{"id":"e1","name":"Первое","download_available":true,"execution_id":"x1"},
              {"id":"e2","name":"Второе","download_available":true,"execution_id":"x2",
               "created_at":1709631000}]}})";

// Malformed JSON does not fail here: QJsonDocument answers a null document, whose object is empty,
// so a typo in a literal shows up later as missing events.
ServerActivityEventsData eventsOf(const QByteArray &json)
{
    return ServerActivityEventsData::fromJson(QJsonDocument::fromJson(json).object());
}

// Collects a list of the model as QML would read it, by a count method and an indexed getter given
// by name. The count is asked again on each pass, and an empty list gives an empty QStringList, so
// one comparison checks size, content and order.
QStringList names(QObject *model, const char *count, const char *name)
{
    QStringList found;
    for (int i = 0; i < invoke(model, count).toInt(); ++i)
        found << invoke(model, name, {i}).toString();
    return found;
}

/** A conference card whose second control action is the first remote one. */
const QByteArray conferenceCard =
    R"({"media_connection_type":"vc",)"
    R"("media_connection_data":{"settings":{"media_server_url":"https://media.example"}},)"
    R"("control_actions":[{"name":"Осмотр","vask_id":"v1","code":"c1","is_remote":false},)"
    R"({"name":"Опрос","vask_id":"v2","code":"c2","is_remote":true},)"
    R"({"name":"Досмотр","vask_id":"v3","code":"c3","is_remote":true}]})";

/**
 * Selects the activity, picks its journal at the index to sign, and opens the signers dialog; the sign request
 * is answered with a new request of this id after delayMs.
 */
void prepareJournalSigning(ActivityFixture &fixture, const QByteArray &activity, int journal, int requestId,
                           int delayMs)
{
    // The selection comes first because the journal index given to signLogDocument below counts
    // within the selected card. Nothing is sent to sign here: the caller presses the button
    // itself, after connecting its spies.
    fixture.select(activity);
    TestHttpServer::Reply slow;
    slow.status = 201;
    slow.body = QStringLiteral(R"({"id":%1,"status":"uncompleted"})").arg(requestId).toUtf8();
    slow.delayMs = delayMs;
    fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, slow);
    // signLogDocument notes which journal is meant and initEdsModel then fills the dialog for it,
    // so the two calls keep this order.
    invoke(&fixture.model, "signLogDocument", {journal});
    invoke(&fixture.model, "initEdsModel");
}

} // namespace

// Each private slot is a test that Qt Test calls by itself, and a slot ending in _data supplies
// the rows for the slot of the same name. Fixtures are local to a test, so no model, server or
// storage object is carried from one slot to the next.
class ActivityModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so no fixture is
    // built before the private bus is in place.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Selects two cards in a row to see what the second resets and what it leaves, then probes the
    // getters past the ends of their lists and once more with no card selected.
    void cardAnswersItsGettersAndKeepsItsSelection()
    {
        ActivityFixture fixture;
        // The single check list becomes the selected one without a call to choose it, which is why
        // g1 and 12 can be read straight away.
        fixture.select(R"({"control_check_lists":[{"object":{"title":"Дом"},
            "check_lists":[{"guid":"g1","standard_entity_id":12,"name":"Лист"}]}]})");
        QCOMPARE(invoke(&fixture.model, "selectedCheckListGuid").toString(), QStringLiteral("g1"));
        QCOMPARE(invoke(&fixture.model, "selectedStandardEntityId").toInt(), 12);
        QCOMPARE(invoke(&fixture.model, "controlCheckListsCountByObjectAddress", {"Дом"}).toInt(), 1);
        QCOMPARE(invoke(&fixture.model, "controlCheckListNameByObjectAddressAndIndex", {"Дом", 0}).toString(),
                 QStringLiteral("Лист"));
        // Moves both indexes off 0 so that the next selection has something to reset. The spies
        // are connected after this, so they count the reset alone.
        fixture.model.setProperty("selectedObjectIndex", 3);
        fixture.model.setProperty("selectedActionIndex", 3);

        QSignalSpy objectIndex(&fixture.model, &ActivityModel::selectedObjectIndexChanged);
        QSignalSpy actionIndex(&fixture.model, &ActivityModel::selectedActionIndexChanged);
        // The top-level inspectors list is empty while appeal_info names two, and the check-list
        // group has no lists. These gaps are what the checks below depend on.
        fixture.select(R"({"media_connection_type":"vc","inspectors":[],
            "appeal_info":{"inspectors":[{"name":"Первый"},{"name":"Второй"}]},
            "objects":[{"name":"Дом","geometry":{"type":"Point","coordinates":[37.5,55.75]}}],
            "control_check_lists":[{"object":{"title":"Дом"},"check_lists":[]}]})");
        QCOMPARE(objectIndex.count(), 1);
        QCOMPARE(actionIndex.count(), 1);
        // With no check list to select, the guid is emptied, but the entity id keeps the 12 of the
        // previous card. Code that reads the id has to look at the guid first.
        QCOMPARE(invoke(&fixture.model, "selectedCheckListGuid").toString(), QString());
        QCOMPARE(invoke(&fixture.model, "selectedStandardEntityId").toInt(), 12);
        QCOMPARE(fixture.model.property("selectedObjectIndex").toInt(), 0);
        QCOMPARE(fixture.model.property("selectedActionIndex").toInt(), 0);
        QVERIFY(fixture.model.property("isVksExist").toBool());
        QVERIFY(fixture.model.property("isVksFilesExist").toBool());
        QVERIFY(!fixture.model.property("isVksFilesAvailable").toBool());
        QVERIFY(fixture.model.property("isInspectorExists").toBool());
        // Both inspectors come from appeal_info, which stands in when the card's own list is
        // empty.
        QCOMPARE(invoke(&fixture.model, "inspectorsCount").toInt(), 2);
        QCOMPARE(invoke(&fixture.model, "inspectorName", {1}).toString(), QStringLiteral("Второй"));
        // GeoJSON writes longitude before latitude, and the model answers latitude first: [37.5,
        // 55.75] is read back as 55.75, 37.5.
        QCOMPARE(invoke(&fixture.model, "selectedObjectCoords").value<QList<double>>(), (QList<double>{55.75, 37.5}));

        // Outside their lists, and without a card, the getters answer empty values.
        QCOMPARE(invoke(&fixture.model, "objectName", {1}).toString(), QString());
        // Index 2 is the first one past the two inspectors, so this catches a bound that is off by
        // one.
        QCOMPARE(invoke(&fixture.model, "inspectorName", {2}).toString(), QString());
        QCOMPARE(invoke(&fixture.model, "subjectName", {0}).toString(), QString());
        QCOMPARE(invoke(&fixture.model, "controlActionName", {0}).toString(), QString());
        QVERIFY(!invoke(&fixture.model, "controlActionIsRemote", {-1}).toBool());
        QCOMPARE(invoke(&fixture.model, "eventName", {0}).toString(), QString());
        QCOMPARE(invoke(&fixture.model, "mediaJournalName", {0}).toString(), QString());
        QVERIFY(invoke(&fixture.model, "vaskCheckListInfo", {0}).toList().isEmpty());
        // The card has one object, so index 1 is accepted as a property value but matches nothing,
        // and the coordinate comes back invalid instead of falling back to the first object.
        fixture.model.setProperty("selectedObjectIndex", 1);
        QVERIFY(!invoke(&fixture.model, "selectedObjectGeo").value<QGeoCoordinate>().isValid());
        invoke(&fixture.model, "unselectActivity");
        // Without a card the type is -1, not 0, so callers can tell "no activity" from a real type
        // number.
        QCOMPARE(invoke(&fixture.model, "activityTypeId").toInt(), -1);
        QCOMPARE(invoke(&fixture.model, "shortName").toString(), QString());
        QCOMPARE(invoke(&fixture.model, "beginDate").toDateTime(), QDateTime());
        QCOMPARE(invoke(&fixture.model, "inspectorsCount").toInt(), 0);
        QVERIFY(!fixture.model.property("isVksExist").toBool());
    }

    // Follows e2 from the available list to the downloaded one, with e1 already there from
    // earlier, and checks that one save means one request and one list change.
    void eventsSplitByTheStoredFlagAndMoveWhenSaved()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        // Before any events are loaded the link stops at the slash. The appeal id is appended once
        // an events reply has brought it, as the second check of the link shows.
        QVERIFY(invoke(&fixture.model, "activityLink").toString().endsWith(
            QStringLiteral("/vask_appeals/licensingActivityAppeals/")));
        // e1 was saved for offline work earlier.
        ServerActivityEventsData earlier = eventsOf(twoEvents);
        // The events are written to storage first and the first of them is marked afterwards, so
        // e1 carries the downloaded flag and e2 is stored without it.
        QVERIFY(fixture.tasks->saveActivityEvents(4, QStringLiteral("A1"), earlier));
        QVERIFY(fixture.activities.setActivityTaskDownloaded(earlier.events.events.first()));

        QVERIFY(fixture.loadEvents(twoEvents));
        // The reply says download_available for both events, so the split comes from the stored
        // flag and not from the server's field.
        QCOMPARE(names(&fixture.model, "availableEventsCount", "availableEventName"), QStringList{"Второе"});
        QCOMPARE(names(&fixture.model, "downloadedEventsCount", "downloadedEventName"), QStringList{"Первое"});
        QVERIFY(fixture.model.property("isEventExists").toBool());
        QVERIFY(invoke(&fixture.model, "activityLink").toString().endsWith(
            QStringLiteral("/vask_appeals/licensingActivityAppeals/A1")));
        // The first available event is never offered for download.
        QVERIFY(!invoke(&fixture.model, "isDownloadAvailable", {0}).toBool());

        fixture.server().setReply(QStringLiteral("GET"), eventStepsPath(QStringLiteral("e2")), 200,
                                  R"({"appeal_id":"A1","active_task_id":"e2"})");
        // Connected after loadEvents, so the list change caused by loading is not counted.
        QSignalSpy listChanged(&fixture.model, &ActivityModel::activityEventListChanged);
        // The index counts within the available list, not the whole one: e1 is already downloaded,
        // so 0 means e2 here.
        invoke(&fixture.model, "saveEventTasks", {0});
        QVERIFY(listChanged.wait(EventWait::limitMs));
        // The extra 50 ms give a second change signal time to show up; checking the count right
        // after the first signal would miss it.
        QTest::qWait(50);
        QCOMPARE(listChanged.count(), 1);
        const QList<TestHttpServer::Request> saved =
            fixture.requests(QStringLiteral("GET"), eventStepsPath(QStringLiteral("e2")));
        QCOMPARE(saved.size(), 1);
        // The offline request type is what tells a save apart from opening the event, since both
        // ask for the same path.
        QVERIFY(saved.first().queryItems.contains({QStringLiteral("request_type"), QStringLiteral("offline")}));
        QCOMPARE(invoke(&fixture.model, "availableEventsCount").toInt(), 0);
        QCOMPARE(names(&fixture.model, "downloadedEventsCount", "downloadedEventName"),
                 (QStringList{"Первое", "Второе"}));
        // Saving an event also makes the activity count as downloaded. The lookup works from a
        // bare card with the same id and type 4, so it rests on storage and not on the model's
        // selection.
        QVERIFY(fixture.activities.isActivityDownloaded(ServerActivityData::fromJson(
            QJsonObject{{"id", "A1"}, {"vask_id", "A1"}}, 4)));
        QVERIFY(fixture.busyBalanced());
    }

    // Makes storage refuse part of what a save writes and checks that the event then stays in the
    // available list and the user is told, instead of being shown as saved while it could not be
    // opened offline.
    void anEventWhoseStepIdsAreNotStoredIsNotListedAsSaved()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(twoEvents));
        fixture.server().setReply(QStringLiteral("GET"), eventStepsPath(QStringLiteral("e2")), 200,
                                  R"({"appeal_id":"A1","active_task_id":"e2","vask_documents":[{"guid":"d1","name":"Акт","can_perform":true}]})");
        // The steps are stored; the ids that let the event open them offline are refused.
        QSqlQuery table;
        // Runs the table's own statement before the refusal is set up for the same table name;
        // isActive() then confirms the refusal took hold, without which the test would prove
        // nothing.
        QVERIFY(table.exec(ExecutionTableStatements::vaskReserveDataIds));
        RefusedInserts refused(QStringLiteral("vaskReserveDataIds"));
        QVERIFY(refused.isActive());

        // Neither event is downloaded in this test, so the available list holds both and e2 sits
        // at index 1, unlike the test above where it was at 0.
        invoke(&fixture.model, "saveEventTasks", {1});
        // Refused as the steps arrive (their link to the event) or as the page marks the event saved: told either way.
        TRY_VERIFY(fixture.messages().contains(QStringLiteral("ERROR: ") + TaskDetailsInteractor::eventNotStoredText())
                   || fixture.messages().contains(QStringLiteral("ERROR: Не удалось загрузить события мероприятия")));
        // Inserts work again before the reload, so the empty downloaded list reflects what the
        // failed save left behind and not a refusal still in force.
        refused.lift();
        QVERIFY(fixture.loadEvents(twoEvents));
        QCOMPARE(names(&fixture.model, "downloadedEventsCount", "downloadedEventName"), QStringList());
        QCOMPARE(names(&fixture.model, "availableEventsCount", "availableEventName"), (QStringList{"Первое", "Второе"}));
        QVERIFY(fixture.busyBalanced());
    }

    // Covers the two outcomes of opening an event: a reply marked "autocomplete" ends in an error
    // with nothing pushed, and a valid one pushes the event that was asked for even if the list
    // has changed meanwhile.
    void openingAnEventNamesTheOneAskedFor()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(twoEvents));
        QSignalSpy pushed(&fixture.router, &GlobalRouter::pushEvent);

        // Out of date: nothing opened, the held tasks stay.
        fixture.server().setReply(QStringLiteral("GET"), eventStepsPath(QStringLiteral("e1")), 200,
                                  R"({"appeal_id":"A1","active_task_id":"e1","autocomplete":true})");
        // Here the index counts within the whole events list, so 0 is e1.
        invoke(&fixture.model, "openEventTasks", {0});
        TRY_VERIFY(fixture.messages().contains(QStringLiteral("ERROR: Событие неактуально")));
        QCOMPARE(pushed.count(), 0);

        TestHttpServer::Reply slow;
        slow.body = R"({"appeal_id":"A1","active_task_id":"e2",
                        "vask_documents":[{"guid":"d1","name":"Акт","can_perform":true}]})";
        // The 300 ms leave room for the refresh below to replace the list before the steps of e2
        // arrive.
        slow.delayMs = 300;
        fixture.server().setReply(QStringLiteral("GET"), eventStepsPath(QStringLiteral("e2")), slow);
        invoke(&fixture.model, "openEventTasks", {1});
        // A reload in between reorders the events; the reply still names the event asked for.
        fixture.server().setReply(QStringLiteral("GET"), stepsPath, 200,
                                  R"({"events":{"appeal_id":"A1","events":[{"id":"e3","name":"Третье"}]}})");
        // The refreshed list holds e3 alone, so index 1 no longer exists. A model that looked the
        // event up again by index when the reply came would push the wrong name or none.
        invoke(&fixture.model, "refreshActivityEvents");
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(pushed.first().at(0).toString(), QStringLiteral("Второе"));
        // The second argument is the creation time already formatted for display. The expected
        // text goes through the same formatter, so the check does not depend on the time zone of
        // the machine.
        QCOMPARE(pushed.first().at(1).toString(), formatUnixTime(1709631000));
        QCOMPARE(invoke(&fixture.model, "vaskDocumentsCount").toInt(), 1);
        // The three values are the section title, the document name and whether it can be
        // performed, the last taken from can_perform.
        const QVariantList info = invoke(&fixture.model, "vaskDocumentInfo", {0}).toList();
        QCOMPARE(info.value(0).toString(), QStringLiteral("Документы"));
        QCOMPARE(info.value(1).toString(), QStringLiteral("Акт"));
        QCOMPARE(info.value(2).toBool(), true);
    }

    // Stored events alone are not enough to be shown offline: the first half has them without the
    // activity's downloaded mark and gets an error, the second half sets the mark and gets the
    // list.
    void offlineTheStoredEventsOfADownloadedCardShow()
    {
        ActivityFixture fixture;
        // The events are already in storage when the connection goes, so the refusal that follows
        // is due to the missing mark and not to missing data.
        ServerActivityEventsData stored = eventsOf(twoEvents);
        QVERIFY(fixture.tasks->saveActivityEvents(4, QStringLiteral("A1"), stored));
        QVERIFY(fixture.goOffline());

        // Not downloaded: only the no-network text.
        fixture.select("{}");
        QSignalSpy loaded(&fixture.model, &ActivityModel::loadEventListInfo);
        invoke(&fixture.model, "refreshActivityEvents");
        // Checked without waiting, because the offline refusal is given inside the call. The
        // message list is compared whole, so a second message would fail too.
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(fixture.messages(), QStringList{"ERROR: " + NetworkStateInteractor::noNetworkMessage()});
        // The connection check answers at once, negatively.
        QSignalSpy checked(&fixture.model, &ActivityModel::resultCheckingVksConnection);
        invoke(&fixture.model, "checkVksConnection");
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checked.first(), (QVariantList{false, "Нет возможности проверить скорость соединения", false,
                                                "Медиасервер недоступен, повторите проверку позже"}));

        // Downloaded, on a deployment whose web address is https://h: the stored events and their link.
        QVERIFY(fixture.activities.setActivityDownloaded(QStringLiteral("A1")));
        // A second chain from settings to model is built because the web address comes from the
        // deployment settings. It shares the fixture's storage, router and network manager, and so
        // sees the same stored events and the same offline state. The order of declaration
        // matters: locals are destroyed in reverse, so each object outlives the ones holding a
        // pointer to it.
        TemporarySettings elsewhere;
        elsewhere.writeDeployment("[backend]\nSERVER_URL=h\nIS_HTTPS=true\n");
        RestApi api(&fixture.client.transport.manager, &fixture.client.uploads, elsewhere.store.get());
        ApiRepository repository(&api);
        NetworkStateInteractor networkState(&repository, &fixture.networkManager);
        ActivityModel model(&fixture.info, &networkState, &fixture.router, &fixture.activities, &fixture.progressModel,
                            &fixture.system, fixture.vks.get(), &fixture.subtitles, &fixture.eds, fixture.settings());
        model.selectActivity(ServerActivityData::fromJson(QJsonObject{{"id", "A1"}, {"vask_id", "A1"}}, 4));
        QVERIFY(invoke(&model, "isActivityDownloaded").toBool());
        // Taken just before the refresh, so an equal count afterwards shows that the events came
        // from storage without a request being attempted at the server.
        const int requests = fixture.server().requests().size();
        QSignalSpy storedLoaded(&model, &ActivityModel::loadEventListInfo);
        invoke(&model, "refreshActivityEvents");
        QCOMPARE(storedLoaded.count(), 1);
        QCOMPARE(fixture.server().requests().size(), requests);
        QCOMPARE(invoke(&model, "eventsCount").toInt(), 2);
        QCOMPARE(invoke(&model, "activityLink").toString(),
                 QStringLiteral("https://h/vask_appeals/licensingActivityAppeals/A1"));
        QVERIFY(fixture.busyBalanced());
    }

    // Completes first an event and then the whole activity. The first goes to a path under events,
    // the second to the appeal itself, and the second also clears the inputs kept for the appeal.
    void completingTheEventAndTheActivity()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(twoEvents));

        // No event opened: the check-list key of the execution screen (none open: empty) names the event.
        const QString key = fixture.progressModel.currentCheckListKey();
        // With an empty key the path contains "events//complete". Taking the key from the progress
        // model keeps the expected path in step with what the model sends.
        const QString eventPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/complete").arg(key);
        fixture.server().setReply(QStringLiteral("POST"), eventPath, 200, R"({"success":true})");
        QSignalSpy eventDone(&fixture.model, &ActivityModel::sendEventIsSuccess);
        invoke(&fixture.model, "competeEvent");
        QVERIFY(eventDone.wait(EventWait::limitMs));
        QCOMPARE(fixture.requests(QStringLiteral("POST"), eventPath).size(), 1);

        const ComponentIdItem quickKey(1, 2, 0, 3, 9);
        // Stores an input for the appeal and reads it back, so that finding none after completion
        // means it was removed and not that it was never written.
        QVERIFY(fixture.storage()->saveQuickInput(QStringLiteral("A1"), quickKey, QStringLiteral("быстрый ввод")));
        QCOMPARE(fixture.storage()->getQuickInputs(QStringLiteral("A1"), quickKey).size(), 1);
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/complete"),
                                  200, "{}");
        QSignalSpy actionDone(&fixture.model, &ActivityModel::sendActionIsSuccess);
        invoke(&fixture.model, "completeAction");
        QVERIFY(actionDone.wait(EventWait::limitMs));
        QVERIFY(fixture.messages().contains(QStringLiteral("INFO: Мероприятие успешно завершено")));
        // The completion removes the saved quick inputs of A1, so this state has to be read after
        // the success signal.
        QVERIFY(fixture.storage()->getQuickInputs(QStringLiteral("A1"), quickKey).isEmpty());
        QVERIFY(fixture.busyBalanced());
    }

    // Checks which media entries count as journals, where their signature state comes from, and
    // that one press in the dialog sends the right file and updates the right row.
    void journalsAreSignedThroughTheSignersDialog()
    {
        ActivityFixture fixture;
        fixture.select(R"({"data":[{"id":5,"name":"log.zip","type":"log","sign_required":false,"signed":false},
                                   {"id":6,"name":"Журнал.pdf","type":"log","sign_required":true,"signed":true},
                                   {"id":7,"name":"Файл.pdf","type":"file","sign_required":true,"signed":false},
                                   {"id":8,"name":"ролик","type":"video","duration":0},
                                   {"id":9,"name":"запись","type":"video","duration":30}]})");
        // Logs and files share the journal list in card order, so log.zip is 0, "Журнал.pdf" is 1
        // and "Файл.pdf" is 2. Videos have a list and indexes of their own, where the entry with
        // duration 0 is left out.
        QCOMPARE(names(&fixture.model, "mediaJournalCount", "mediaJournalName"),
                 (QStringList{"log.zip", "Журнал.pdf", "Файл.pdf"}));
        QCOMPARE(names(&fixture.model, "mediaVideoCount", "mediaVideoName"), QStringList{"запись"});
        // The first entry answers as signable, signed and completed although the card says
        // "signed" false and "sign_required" false, so the card's flag alone does not decide the
        // answer.
        QVERIFY(invoke(&fixture.model, "isMediaJournalSignable", {0}).toBool());
        QVERIFY(invoke(&fixture.model, "isMediaJournalSigned", {0}).toBool());
        QCOMPARE(invoke(&fixture.model, "signState", {0}).toString(), QStringLiteral("completed"));
        // Without "srt_url" there are no subtitles.
        QVERIFY(!invoke(&fixture.model, "updateVksFileSubtitles", {0}).toBool());

        QVERIFY(fixture.storage()->addSignRequest(
            SignRequestDbItem(40, QStringLiteral("in_process"), QStringLiteral("A1"), 6)));
        // The stored request for file 6 supplies the state at index 1. The signed answer stays
        // true, because state and signed are separate questions.
        QCOMPARE(invoke(&fixture.model, "signState", {1}).toString(), QStringLiteral("in_process"));
        QVERIFY(invoke(&fixture.model, "isMediaJournalSigned", {1}).toBool());

        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 201, R"({"id":41,"status":"uncompleted"})");
        invoke(&fixture.model, "signLogDocument", {1});
        invoke(&fixture.model, "initEdsModel");
        // The dialog must offer a signer before the button is pressed, since the press works on
        // what initEdsModel has filled in.
        QCOMPARE(invoke(&fixture.eds, "getSignersListSize").toInt(), 1);
        QSignalSpy signedJournal(&fixture.model, &ActivityModel::journalSignStatusChanged);
        invoke(&fixture.eds, "onSignButtonPressed");
        QVERIFY(signedJournal.wait(EventWait::limitMs));
        // The signal carries the journal's index in the list, while the request body below carries
        // its file id: index 1 against id 6.
        QCOMPARE(signedJournal.first().first().toInt(), 1);
        const QJsonObject body = TaskCardFixture::bodyOf(fixture.requests(QStringLiteral("POST"), signRequestsPath).first());
        QCOMPARE(body.value(QStringLiteral("execution_id")).toString(), QStringLiteral("A1"));
        QCOMPARE(body.value(QStringLiteral("document_file_ids")).toArray(), (QJsonArray{6}));
        // The accepted request is new and uncompleted, so the journal stops counting as signed,
        // although it did a few lines earlier.
        QVERIFY(!invoke(&fixture.model, "isMediaJournalSigned", {1}).toBool());
    }

    // Covers a request that the server accepted but the device failed to store. The model has to
    // remember it in memory, block a second one, and write the record once its state can be read.
    void aJournalRequestTheDeviceCouldNotRecordWaitsForItsState()
    {
        ActivityFixture fixture;
        prepareJournalSigning(fixture, R"({"data":[{"id":6,"name":"Журнал.pdf","type":"log","signed":true}]})", 0,
                              41, 0);
        // Replaces the reply scripted by the helper, so the state changes to "in_process" and can
        // be recognised below.
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 201, R"({"id":41,"status":"in_process"})");
        // Set up after the dialog is prepared, so the only thing to fail is recording the request
        // that the press sends.
        RefusedInserts refused(QStringLiteral("signrequests"));
        QVERIFY(refused.isActive());
        QSignalSpy changed(&fixture.model, &ActivityModel::journalSignStatusChanged);
        invoke(&fixture.eds, "onSignButtonPressed");
        QVERIFY(changed.wait(EventWait::limitMs));
        QCOMPARE(fixture.messages(), QStringList{"ERROR: Запрос отправлен подписантам, но не записан на устройстве"});
        // The insert was refused, so this state can only come from the server's reply held in
        // memory. It is also what keeps the card from inviting another signature.
        QCOMPARE(invoke(&fixture.model, "signState", {0}).toString(), QStringLiteral("in_process"));
        QVERIFY(fixture.busyBalanced());

        // No second request goes to the signers until the state is read, and the press says why.
        invoke(&fixture.model, "signLogDocument", {0});
        invoke(&fixture.model, "initEdsModel");
        invoke(&fixture.eds, "onSignButtonPressed");
        // Still one request after two presses. The refusal needs no answer from the server, so its
        // message can be read at once, and mid(1) skips the first error already checked.
        QCOMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
        QCOMPARE(fixture.messages().mid(1),
                 QStringList{"ERROR: Запрос на подпись журнала уже отправлен подписантам, но не записан на устройстве: "
                             "второй не отправлен. Обновите состояние подписи журнала."});
        QVERIFY(fixture.busyBalanced());

        refused.lift();
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + QStringLiteral("/41"), 200,
                                  R"({"id":41,"status":"completed"})");
        // Reading the state does two things once inserts work: it updates the journal to
        // "completed" and writes the row that was refused before. With the row stored, the block
        // on further requests is lifted.
        invoke(&fixture.model, "checkSignState", {0});
        TRY_COMPARE(invoke(&fixture.model, "signState", {0}).toString(), QStringLiteral("completed"));
        QCOMPARE(fixture.storage()->getSignRequestsByJournal(QStringLiteral("A1"), 6).size(), 1);
        QVERIFY(!fixture.signing.isSigningJournal(QStringLiteral("A1"), 6));
    }

    // The reply to a sign request arrives after another card was selected. It must not be applied
    // by index to whatever card is open by then.
    void aLateJournalReplyFindsItsJournalOrNothing()
    {
        ActivityFixture fixture;
        prepareJournalSigning(fixture, R"({"data":[{"id":6,"name":"Журнал.pdf","type":"log","signed":true},
                                                 {"id":7,"name":"Файл.pdf","type":"file","signed":true}]})",
                              1, 42, 300);
        QSignalSpy signedJournal(&fixture.model, &ActivityModel::journalSignStatusChanged);
        invoke(&fixture.eds, "onSignButtonPressed");

        // Another activity is selected before the reply: its journals are not touched.
        fixture.select(R"({"id":"B2","vask_id":"B2","data":[{"id":9,"name":"Другой.pdf","type":"log","signed":true}]})");
        // Makes sure the request really reached the server; otherwise the silence checked below
        // could mean that nothing had been sent.
        TRY_COMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
        // Longer than the 300 ms delay of the reply, so the late answer has had time to arrive
        // before the signal count is read.
        QTest::qWait(400);
        QCOMPARE(signedJournal.count(), 0);
        QCOMPARE(invoke(&fixture.model, "mediaJournalCount").toInt(), 1);
        // The new card's journal keeps its signed state, which an uncompleted reply applied to it
        // would have taken away.
        QVERIFY(invoke(&fixture.model, "isMediaJournalSigned", {0}).toBool());
    }

    void signPressedAgainWhileTheJournalsRequestRunsSendsOneRequest_data()
    {
        QTest::addColumn<bool>("byThePage");
        QTest::newRow("pressed on the page") << true;
        // The use case's own guard, whatever a page checks before it.
        QTest::newRow("the use case asked twice") << false;
    }

    // Tries to send two requests for one journal while the first is still unanswered, once through
    // the dialog and once by calling signJournal directly, and then checks that a later attempt is
    // let through.
    void signPressedAgainWhileTheJournalsRequestRunsSendsOneRequest()
    {
        QFETCH(bool, byThePage);
        ActivityFixture fixture;
        prepareJournalSigning(fixture, R"({"data":[{"id":6,"name":"Журнал.pdf","type":"log","signed":true}]})", 0,
                              43, 0);
        // The first request's reply is held until the second attempt has been made.
        TestHttpServer::Reply held;
        held.status = 201;
        held.body = R"({"id":43,"status":"uncompleted"})";
        held.held = true;
        // Holds the next reply only; later requests to the path get the immediate reply that the
        // helper scripted, which the last direct attempt relies on.
        fixture.server().setNextReply(QStringLiteral("POST"), signRequestsPath, held);
        QSignalSpy signedJournal(&fixture.model, &ActivityModel::journalSignStatusChanged);

        if (!byThePage) {
            // Both callbacks raise the same counter, so it counts ended attempts whatever their
            // outcome.
            int ended = 0;
            const auto attempt = [&] {
                return fixture.signing.signJournal(QStringLiteral("A1"), {}, 6, QString(), [&ended] { ++ended; },
                                                   [&ended](const QString &) { ++ended; });
            };
            // The return value tells whether an attempt was started: true for the first, false for
            // the second while the first is running.
            QVERIFY(attempt());
            // The second attempt waits until the server holds the first request, so the two really
            // overlap.
            TRY_COMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
            QVERIFY(!attempt());
            fixture.server().releaseHeld();
            TRY_COMPARE(ended, 1);
            QTest::qWait(200);
            // Still 1 after another 200 ms: an attempt refused with false calls neither callback.
            // A caller must therefore act on the return value, because no callback will end its
            // busy state.
            QCOMPARE(ended, 1);
            QCOMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
            QCOMPARE(fixture.storage()->getSignRequestsByJournal(QStringLiteral("A1"), 6).size(), 1);
            // Once the attempt ended, the next one goes.
            QVERIFY(attempt());
            TRY_COMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 2);
            return;
        }

        invoke(&fixture.eds, "onSignButtonPressed");
        // The busy signal is given inside the press, before any reply, so the list can be compared
        // without waiting.
        QCOMPARE(fixture.events, QStringList{"busy"});
        TRY_COMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
        invoke(&fixture.eds, "onSignButtonPressed");
        fixture.server().releaseHeld();
        QVERIFY(signedJournal.wait(EventWait::limitMs));
        QTest::qWait(200);
        QCOMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
        QCOMPARE(signedJournal.count(), 1);
        // The second press added no busy signal of its own. One pair for two presses shows that it
        // was dropped before an attempt began.
        QCOMPARE(fixture.events, (QStringList{"busy", "idle"}));
        QCOMPARE(fixture.storage()->getSignRequestsByJournal(QStringLiteral("A1"), 6).size(), 1);

        // Once the attempt ended, the next press is a new attempt.
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 500, R"({"message":"Сбой"})");
        invoke(&fixture.eds, "onSignButtonPressed");
        TRY_COMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 2);
        // Five entries in all: busy and idle of the first attempt, busy and idle of the second,
        // then the error. mid(2, 2) picks the second pair, so the error is told after the busy
        // state has ended.
        TRY_COMPARE(fixture.events.size(), 5);
        QCOMPARE(fixture.events.mid(2, 2), (QStringList{"busy", "idle"}));
        // Compares the beginning only, since the text continues with details after the colon.
        QVERIFY(fixture.events.last().startsWith(
            QStringLiteral("ERROR: Ошибка отправки документов на подпись, повторите попытку:")));
    }

    void aJournalsSignReplyAcrossASignInIsRecordedOnlyForItsInspector_data()
    {
        QTest::addColumn<bool>("sameInspector");
        QTest::newRow("the same inspector signs in again") << true;
        QTest::newRow("another inspector signs in") << false;
    }

    // Lets the account change while a sign request is on its way. The record must land in the data
    // of the inspector who sent it, whoever is signed in when the reply comes, and must not appear
    // to anyone else.
    void aJournalsSignReplyAcrossASignInIsRecordedOnlyForItsInspector()
    {
        QFETCH(bool, sameInspector);
        ActivityFixture fixture;
        // The 400 ms delay has to cover the whole account switch below, so that the reply arrives
        // in the new session.
        prepareJournalSigning(fixture, R"({"data":[{"id":6,"name":"Журнал.pdf","type":"log","signed":true}]})", 0,
                              43, 400);
        QSignalSpy signedJournal(&fixture.model, &ActivityModel::journalSignStatusChanged);
        const AgentData inspectorA(QStringLiteral("ivanov@example.org"), 7, QStringLiteral("u7"), QStringLiteral("Иван"),
                                   QStringLiteral("Иванов"), QStringLiteral("Иванович"), {}, false,
                                   QStringLiteral("inspector"), 100);
        REQUIRE_WRITTEN(fixture.settings()->setAgent(inspectorA));
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u7"))));
        // Read while the first inspector is signed in. It is needed after the credentials are
        // cleared, both to set the data aside and to bring it back.
        const QString keyOfA = fixture.settings()->shelfKey();

        invoke(&fixture.eds, "onSignButtonPressed");
        // The sign-out must not start before the server has the request, or the test would cover a
        // request that was never sent.
        TRY_COMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
        // The reply is on its way when the inspector signs out and signs in again, or another one signs in.
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        if (!sameInspector) {
            // As the switch does: A's data goes aside (A has work the server has not taken), B's starts empty.
            QString reason;
            // Setting aside comes before the removals: what removeDb and removeMedia clear
            // afterwards is no longer the first inspector's only copy. createDb then gives the
            // second one an empty database.
            QVERIFY2(AccountDataShelf::setAside(keyOfA, &reason), qPrintable(reason));
            fixture.system.removeDb();
            fixture.system.removeMedia();
            fixture.system.createDb();
            REQUIRE_WRITTEN(fixture.settings()->setAgent(AgentData(
                QStringLiteral("petrov@example.org"), 8, QStringLiteral("u8"), QStringLiteral("Пётр"),
                QStringLiteral("Петров"), QStringLiteral("Петрович"), {}, false, QStringLiteral("inspector"), 101)));
        }
        // The user id in the headers decides whose session this is: u7 again, or u8 for the other
        // inspector. The token differs in both cases, so an equal token cannot be what links the
        // reply to its sender.
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(
            QStringLiteral("c"), QStringLiteral("second"), sameInspector ? QStringLiteral("u7") : QStringLiteral("u8"))));
        fixture.settings()->session()->renew();
        // The attempt ends either way; what it told comes with its end.
        TRY_COMPARE(fixture.events.count(QStringLiteral("idle")), 1);

        if (sameInspector) {
            // The signers have the request and the phone records it: the journal waits for its state.
            QCOMPARE(fixture.events, (QStringList{"busy", "idle"}));
            // The page is updated as if there had been no sign-out: the open card belongs to the
            // same inspector, and the reply's status becomes the journal's state.
            QCOMPARE(signedJournal.count(), 1);
            QCOMPARE(fixture.storage()->getSignRequestsByJournal(QStringLiteral("A1"), 6).size(), 1);
            QCOMPARE(invoke(&fixture.model, "signState", {0}).toString(), QStringLiteral("uncompleted"));
            return;
        }
        // The words of the first inspector's request are not the second one's: the page ends the attempt quietly.
        QCOMPARE(fixture.events, (QStringList{"busy", "idle"}));
        QCOMPARE(signedJournal.count(), 0);
        // The second inspector's database has no trace of the request, though the reply came
        // during that session.
        QVERIFY(fixture.storage()->getSignRequestsByJournal(QStringLiteral("A1"), 6).isEmpty());

        // A's next sign-in: A's data comes back, as the switch brings it, with the request the signers have.
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        fixture.system.removeDb();
        fixture.system.removeMedia();
        QString reason;
        // The data is brought back after the second inspector's files are removed and before
        // createDb opens the database. Opening first would leave an empty database in the place
        // where the returned one belongs.
        QVERIFY2(AccountDataShelf::bringBack(keyOfA, &reason), qPrintable(reason));
        fixture.system.createDb();
        REQUIRE_WRITTEN(fixture.settings()->setAgent(inspectorA, keyOfA));
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("third"), QStringLiteral("u7"))));
        fixture.settings()->session()->renew();
        const QList<SignRequestDbItem> recorded = fixture.storage()->getSignRequestsByJournal(QStringLiteral("A1"), 6);
        QCOMPARE(recorded.size(), 1);
        // The row with id 43 was not there when the data was set aside, as the reply was still
        // pending. It was recorded into the set-aside data while the other inspector was signed
        // in.
        QCOMPARE(recorded.first().id, 43);
        // A opens the card again: the journal waits for the signers of that request, and A is asked for its state,
        // not to send another one.
        fixture.select(R"({"data":[{"id":6,"name":"Журнал.pdf","type":"log","signed":true}]})");
        // The card says "signed" true, yet the state is that of the stored request, so the
        // recovered row is enough to make the journal wait.
        QCOMPARE(invoke(&fixture.model, "signState", {0}).toString(), QStringLiteral("uncompleted"));
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + QStringLiteral("/43"), 200,
                                  R"({"id":43,"status":"uncompleted"})");
        invoke(&fixture.model, "checkSignState", {0});
        TRY_COMPARE(fixture.requests(QStringLiteral("GET"), signRequestsPath + QStringLiteral("/43")).size(), 1);
        // Still the single request from the start of the test: neither the switch nor the return
        // sent it again.
        QCOMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), 1);
    }

    // Starting a conference creates a room first and then uses the reply to start the call, while
    // the model moves the selection to a remote action and arms a timer.
    void anInspectorStartsTheConferenceOnTheExecutionScreen()
    {
        ActivityFixture fixture;
        fixture.select(conferenceCard);
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/room"),
                                  200, R"({"room_id":"77","name":"Комната","pin":"1234",
                                          "start_time":"2024-03-05T09:30:00Z","created_at":"2024-03-05T09:00:00Z"})");
        // The three handlers write into one list because separate spies would show that the
        // signals came but not in which order.
        QStringList order;
        QObject::connect(&fixture.model, &ActivityModel::selectTask, [&] { order << "selectTask"; });
        QObject::connect(&fixture.model, &ActivityModel::createdRoomVaskVks, [&] { order << "created"; });
        QObject::connect(&fixture.model, &ActivityModel::processStartVks, [&] { order << "start"; });
        QSignalSpy started(fixture.vks.get(), &VKSInteractor::processStartVks);
        QSignalSpy actionIndex(&fixture.model, &ActivityModel::selectedActionIndexChanged);

        // Loads the account into the conference part before it is asked for its role; the start
        // below relies on the inspector's path.
        fixture.vks->updateAgentData();
        QVERIFY(fixture.vks->isInspectorAccount());
        invoke(&fixture.model, "startVks", {qlonglong(3)});
        QVERIFY(started.wait(EventWait::limitMs));
        // The card's own slot is the first receiver of createdRoomVaskVks: it starts the conference.
        QCOMPARE(order, (QStringList{"selectTask", "start", "created"}));
        // The arguments join two sources: type, media server address and appeal come from the
        // selected card, while room id, name and pin come from the reply.
        QCOMPARE(started.first(), (QVariantList{4, "https://media.example", "A1", "77", "Комната", "1234"}));
        // Actions 1 and 2 are both remote and action 0 is not, so the first remote one is chosen.
        // The index moves from 0 to 1 with a single signal.
        QCOMPARE(fixture.model.property("selectedActionIndex").toInt(), 1);
        QCOMPARE(actionIndex.count(), 1);
        QVERIFY(fixture.model.conferenceTimer().isActive());
        QVERIFY(fixture.model.conferenceTimer().isSingleShot());
        // 180000 ms is three minutes. The timer fires once at most, and stopping the conference
        // must cancel it, as the last check shows.
        QCOMPARE(fixture.model.conferenceTimer().interval(), 180000);
        invoke(&fixture.model, "onVksStop");
        QVERIFY(!fixture.model.conferenceTimer().isActive());
    }

    // Choosing something the card does not have must not move the action index, whereas the
    // check-list setter takes the values it is given without looking them up.
    void selectionWithoutAMatchKeepsItsValues()
    {
        ActivityFixture fixture;
        // 90 seconds ahead leaves one whole minute, and the answer stays 1 until 30 seconds have
        // passed, so a slow run does not upset the check.
        const qint64 start = QDateTime::currentSecsSinceEpoch() + 90;
        fixture.select(QByteArray(R"({"media_connection_data":{"schedule":{"start_time":)") + QByteArray::number(start)
                       + R"(}},"control_actions":[{"name":"Осмотр","vask_id":"v1","code":"c1"}]})");
        QCOMPARE(invoke(&fixture.model, "minuteBeforeVksStart").toInt(), 1);
        QCOMPARE(invoke(&fixture.model, "vksStartTime").toDateTime(), QDateTime::fromSecsSinceEpoch(start));

        QSignalSpy actionIndex(&fixture.model, &ActivityModel::selectedActionIndexChanged);
        invoke(&fixture.model, "changeControlAction", {"v9", "c9"});
        invoke(&fixture.model, "setSelectedActionIndex", {5});
        // Both calls signal although the index stays at 0: the first finds no action v9/c9, and
        // the second asks for index 5 in a list of one. Receivers cannot take the signal as proof
        // of a change.
        QCOMPARE(actionIndex.count(), 2);
        QCOMPARE(fixture.model.property("selectedActionIndex").toInt(), 0);
        invoke(&fixture.model, "setSelectedCheckListGuid", {"unknown", 44});
        QCOMPARE(invoke(&fixture.model, "selectedCheckListGuid").toString(), QStringLiteral("unknown"));
        QCOMPARE(invoke(&fixture.model, "selectedStandardEntityId").toInt(), 44);
    }

    // The third column is the time expected in the request. An empty value marks a row that has to
    // be refused before anything is sent.
    void aProposedTimeMustBeReadable_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("sent");

        // The date is read as day, month, year and the hour may have one digit. The typed time
        // goes out with a Z and no shift: 9:30 becomes 09:30:00Z.
        QTest::newRow("valid") << "05.03.2024" << "9:30" << "2024-03-05T09:30:00Z";
        QTest::newRow("no such day") << "31.02.2024" << "9:30" << QString();
        QTest::newRow("no such hour") << "05.03.2024" << "25:00" << QString();
    }

    // One body serves both outcomes: refused rows end early after checking that nothing was sent,
    // and the valid row goes on to the request and the confirmation.
    void aProposedTimeMustBeReadable()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, sent);
        ActivityFixture fixture;
        fixture.select("{}");
        // Loading the events costs one request, which is the base for the counts below: 1 when the
        // time is refused, 2 when it is sent.
        QVERIFY(fixture.loadEvents(twoEvents));
        const QString planPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/meeting_plan");
        fixture.server().setReply(QStringLiteral("POST"), planPath, 200, R"({"success":true})");

        invoke(&fixture.model, "suggestVksMeetingPlan", {date, time});
        if (sent.isEmpty()) {
            QCOMPARE(fixture.messages(), QStringList{"ERROR: Неверный формат даты или времени"});
            // The message is given at once, but a request sent by mistake would need a moment to
            // reach the server, hence the wait before counting.
            QTest::qWait(100);
            QCOMPARE(fixture.server().requests().size(), 1);
            return;
        }
        TRY_COMPARE(fixture.server().requests().size(), 2);
        QVERIFY(fixture.server().lastRequest().body.contains(sent.toUtf8()));
        TRY_COMPARE(fixture.messages(), QStringList{"INFO: Предложенное время отправлено на согласование"});
    }
};

// The include after this line is needed because the class with Q_OBJECT is defined in this source
// file and not in a header, so its generated meta-object code has to be compiled here.
TELVARION_TEST(ActivityModelTest)
#include "ActivityModelTest.moc"
