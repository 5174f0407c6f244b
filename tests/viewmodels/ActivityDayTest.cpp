#include "ActivityFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "model/account/AgentDataHeader.h"
#include "model/tasks/TaskItem.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <tuple>

using MetaCall::invoke;

namespace {

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString cardPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1");
const QString stepsPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/steps");
const QString updatePath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/steps/update");
const QString activityCompletePath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/complete");

QString eventStepsPath(const QString &eventId)
{
    return QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/steps").arg(eventId);
}

QString eventCompletePath(const QString &eventId)
{
    return QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/complete").arg(eventId);
}

/** The events of appeal "A1" and its process: one event "e1", with or without its execution id. */
QByteArray oneEvent(bool withExecutionId = true)
{
    const QString execution = withExecutionId ? QStringLiteral(R"(,"execution_id":"x1")") : QString();
    return QStringLiteral(R"({"active_tasks":{"subservice_id":"s1","subservice_guid":"sg","process_id":"p",
                                              "appeal_id":"A1"},
                              "events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
                                        "events":[{"id":"e1","name":"Первое","download_available":true%1}]}})")
        .arg(execution)
        .toUtf8();
}

/** A form as the server gives it, with its guid, name and type ("type" left out when empty). */
QJsonObject form(const QString &guid, const QString &name, const QString &type)
{
    QJsonObject reply = QJsonDocument::fromJson(noticeSubmissionReply()).object();
    reply.insert(QStringLiteral("guid"), guid);
    reply.insert(QStringLiteral("name"), name);
    if (type.isEmpty())
        reply.remove(QStringLiteral("type"));
    else
        reply.insert(QStringLiteral("type"), type);
    return reply;
}

/** The kinds of step an event lists: the key of its list in the reply, its page getter and its entry's getter. */
struct Kind
{
    QString list;
    const char *count;
    const char *info;
    QString type;
};

Kind kindOf(const QString &name)
{
    if (name == QLatin1String("document"))
        return {QStringLiteral("vask_documents"), "vaskDocumentsCount", "vaskDocumentInfo", QStringLiteral("document")};
    if (name == QLatin1String("entity"))
        return {QStringLiteral("vask_entities"), "vaskEntitiesCount", "vaskEntityInfo", QStringLiteral("entity")};
    if (name == QLatin1String("xsd tab"))
        return {QStringLiteral("vask_xsdTabs"), "vaskXsdTabsCount", "vaskXsdTabInfo", QStringLiteral("xsdTabs")};
    return {QStringLiteral("vask_checkLists"), "vaskCheckListsCount", "vaskCheckListInfo", QStringLiteral("checkLists")};
}

/** The steps of event "e1": one step of each list given, (list, guid, name). */
QByteArray eventSteps(const QList<std::tuple<Kind, QString, QString>> &steps)
{
    QJsonObject reply{{"appeal_id", "A1"}, {"active_task_id", "e1"}};
    for (const auto &step : steps) {
        const Kind &kind = std::get<0>(step);
        QJsonArray list = reply.value(kind.list).toArray();
        list.append(form(std::get<1>(step), std::get<2>(step), kind.type));
        reply.insert(kind.list, list);
    }
    return QJsonDocument(reply).toJson();
}

/** The execution screen the task card opens: the one the card's details model hands the execution to. */
TaskProgressViewModel &screenOf(ActivityFixture &fixture)
{
    return fixture.TaskCardFixture::progressModel;
}

/** What a completion refusal names: each step by its name and where its work waits. */
QString waitingLine(const QString &name, UnsentExecutions::Waiting waiting)
{
    return QStringLiteral("«%1»: ").arg(name) + UnsentExecutions::waitingText({waiting, QString(), 0});
}

/** The words of both completions' refusals that name the one step waiting for the network. */
QStringList refusalsNaming(const QString &name)
{
    const QString line = waitingLine(name, UnsentExecutions::Waiting::ForNetwork);
    return {QStringLiteral("ERROR: ") + UnsentWorkGate::eventWithUnsentStepsText({line}),
            QStringLiteral("ERROR: ") + UnsentWorkGate::activityWithUnsentStepsText({line})};
}

bool online(ActivityFixture &fixture)
{
    fixture.connman.setState(QStringLiteral("online"));
    return QTest::qWaitFor([&fixture] { return fixture.networkState.isNetworkAvailable(); }, EventWait::limitMs);
}

/** The event at the index of the available ones opened as the page opens it; true once pushed. */
bool openEvent(ActivityFixture &fixture, int index = 0)
{
    QSignalSpy pushed(&fixture.router, &GlobalRouter::pushEvent);
    invoke(&fixture.model, "openEventTasks", {index});
    return pushed.wait(EventWait::limitMs);
}

/**
 * The entry the page was handed opened as the page opens it: the form selected by the guid and standard entity
 * of the entry, then its execution screen; gives the local execution opened, 0 when none was.
 */
int openEntry(ActivityFixture &fixture, const QVariantList &entry, bool forConference = false)
{
    const QString guid = entry.value(5).toString();
    const int standardEntityId = entry.value(6).toInt();
    invoke(&fixture.taskModel, "selectVaskTask", {guid, standardEntityId});
    if (!fixture.taskModel.currentTask())
        return 0;
    invoke(&fixture.detailsModel, forConference ? "onClickedSelectVaskTask" : "onClickedExecuteVaskTask",
           {guid, standardEntityId});
    const boost::optional<int> opened = fixture.context.executionId();
    return opened && *opened == fixture.storage()->localExecutionId(guid, standardEntityId) ? *opened : 0;
}

/** Writes an answer to the first component of the opened execution, as the screen's field stores it. */
bool answer(ActivityFixture &fixture, int executionId, const QString &text)
{
    const AnsweredExecutionData opened = fixture.storage()->getExecutionAnswers(executionId);
    if (opened.components.isEmpty())
        return false;
    const AnsweredComponentData &first = opened.components.first();
    return fixture.storage()->saveAnswer(
        ComponentIdItem(first.id, first.chainId, first.answeredPosition, first.questionId, executionId),
        QSharedPointer<StringAnswer>::create(text, ValidationItem()));
}

/** The screen's Send pressed online; true once the server confirmed it. */
bool sendOnline(ActivityFixture &fixture)
{
    fixture.server().setReply(PUT, updatePath, 200, R"({"success":true,"appeal_id":"A1"})");
    QSignalSpy sent(&screenOf(fixture), &TaskProgressViewModel::sendAnswersIsSuccess);
    invoke(&screenOf(fixture), "sendAnswers");
    return sent.count() > 0 || sent.wait(EventWait::limitMs);
}

/** The screen's Send pressed offline: the execution is left to the queue. */
void sendOffline(ActivityFixture &fixture)
{
    invoke(&screenOf(fixture), "sendAnswers");
}

/** What waits is sent once the network is back: the screen's Send pressed again. */
bool runQueue(ActivityFixture &fixture)
{
    return sendOnline(fixture);
}

/**
 * The inspector's sign-in values, accepted as a sign-in is: the queue sends nothing under nobody's sign-in, and the
 * screen's Send needs none of them.
 */
void signIn(ActivityFixture &fixture)
{
    REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(
        AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
    fixture.settings()->session()->renew();
}

/**
 * The network comes back and the screen's queue runs as the network's return starts it; true once the run that sent
 * something ended.
 */
bool networkBackForTheQueue(ActivityFixture &fixture)
{
    fixture.server().setReply(PUT, updatePath, 200, R"({"success":true,"appeal_id":"A1"})");
    QSignalSpy hidden(&screenOf(fixture), &TaskProgressViewModel::hideBackgroundSendNotify);
    if (!online(fixture))
        return false;
    return QTest::qWaitFor([&] { return hidden.count() > 0 && !fixture.requests(PUT, updatePath).isEmpty(); },
                           EventWait::limitMs);
}

/** The values of one query item of the answers the server received, in order. */
QStringList sentQueryValues(ActivityFixture &fixture, const QString &key)
{
    QStringList values;
    for (const TestHttpServer::Request &request : fixture.requests(PUT, updatePath)) {
        for (const auto &item : request.queryItems) {
            if (item.first == key)
                values << item.second;
        }
    }
    return values;
}

/** The execution ids the server received answers for, in order. */
QStringList sentGuids(ActivityFixture &fixture)
{
    return sentQueryValues(fixture, QStringLiteral("execution_id"));
}

/** The subservice guids the server received with the answers, in order. */
QStringList sentSubservices(ActivityFixture &fixture)
{
    return sentQueryValues(fixture, QStringLiteral("subservice_guid"));
}

/** The completion pressed on the page; true when the server took it, false when the page refused it. */
bool complete(ActivityFixture &fixture, const char *button, const QString &path, const QByteArray &reply)
{
    fixture.server().setReply(POST, path, 200, reply);
    const int asked = fixture.requests(POST, path).size();
    const int shown = fixture.messages().size();
    QSignalSpy eventDone(&fixture.model, &ActivityModel::sendEventIsSuccess);
    QSignalSpy activityDone(&fixture.model, &ActivityModel::sendActionIsSuccess);
    invoke(&fixture.model, button);
    // A refusal is told at once, before anything goes out.
    if (fixture.messages().size() > shown)
        return false;
    const bool done = QTest::qWaitFor([&] { return eventDone.count() + activityDone.count() > 0; }, EventWait::limitMs);
    if (!QTest::qWaitFor([&fixture] { return fixture.busyBalanced(); }, EventWait::limitMs))
        qWarning() << "The busy indicator stays shown";
    return done && fixture.requests(POST, path).size() > asked;
}

bool completeEvent(ActivityFixture &fixture)
{
    return complete(fixture, "competeEvent", eventCompletePath(QStringLiteral("e1")), R"({"success":true})");
}

bool completeActivity(ActivityFixture &fixture)
{
    return complete(fixture, "completeAction", activityCompletePath, "{}");
}

/** The texts shown as errors or warnings since the index. */
QStringList shownSince(ActivityFixture &fixture, int index)
{
    return fixture.messages().mid(index);
}

} // namespace

/**
 * An activity's day driven as its pages drive it: the activity list's card, its events, each kind of step opened
 * from the entry the event page was handed, answered and sent from the screen or by the queue, the event and the
 * activity completed; with the card's control check list, a step the server stopped listing and an event the server
 * lists without an execution id. What the page lists, what is stored and what the server receives are compared.
 */
class ActivityDayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void eachStepOpensFromItsEntryAndIsSent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("road");
        for (const char *kind : {"document", "entity", "xsd tab", "check list"}) {
            for (const char *road : {"online", "offline, then Send once online", "offline, then the queue",
                                     "saved for offline work", "after the same inspector's sign-in"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind, road))) << kind << road;
        }
    }

    void eachStepOpensFromItsEntryAndIsSent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, road);
        const Kind listed = kindOf(kind);
        const QString guid = QStringLiteral("e1@@") + listed.type;
        const bool byQueue = road == QLatin1String("offline, then the queue");
        ActivityFixture fixture;
        if (byQueue)
            signIn(fixture);
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent()));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(listed, guid, QStringLiteral("Шаг"))}));

        if (road == QLatin1String("saved for offline work")) {
            QSignalSpy saved(&fixture.model, &ActivityModel::activityEventListChanged);
            invoke(&fixture.model, "saveEventTasks", {0});
            QVERIFY(saved.wait(EventWait::limitMs));
            QCOMPARE(invoke(&fixture.model, "downloadedEventsCount").toInt(), 1);
            QVERIFY(fixture.goOffline());
            QSignalSpy pushed(&fixture.router, &GlobalRouter::pushEvent);
            invoke(&fixture.model, "openSavedEventTask", {0});
            QCOMPARE(pushed.count(), 1);
        } else {
            QVERIFY(openEvent(fixture));
            if (road == QLatin1String("after the same inspector's sign-in")) {
                // The same inspector signs in again: the pages forget and load what is stored and listed anew.
                fixture.settings()->session()->renew();
                fixture.select("{}");
                QVERIFY(fixture.loadEvents(oneEvent()));
                QVERIFY(openEvent(fixture));
            }
        }
        // The page lists the step, and its entry names it.
        QCOMPARE(invoke(&fixture.model, listed.count).toInt(), 1);
        const QVariantList entry = invoke(&fixture.model, listed.info, {0}).toList();
        QCOMPARE(entry.value(1).toString(), QStringLiteral("Шаг"));
        QCOMPARE(entry.value(5).toString(), guid);

        const int stepId = openEntry(fixture, entry);
        QVERIFY2(stepId != 0, qPrintable(fixture.messages().join('\n')));
        QVERIFY(!fixture.messages().contains(QStringLiteral("ERROR: Форма не найдена на устройстве. Обновите список.")));
        QVERIFY(answer(fixture, stepId, QStringLiteral("ответ шага")));
        QVERIFY(UnsentExecutions::holdsUnsent(stepId));

        if (road == QLatin1String("online") || road == QLatin1String("after the same inspector's sign-in")) {
            QVERIFY(sendOnline(fixture));
        } else {
            if (road != QLatin1String("saved for offline work"))
                QVERIFY(fixture.goOffline());
            sendOffline(fixture);
            QCOMPARE(fixture.requests(PUT, updatePath).size(), 0);
            // Send pressed offline marks it ready for the queue.
            bool marked = false;
            for (const ExecutionData &ready : fixture.storage()->getExecutionsReadyToSend())
                marked = marked || ready.id == stepId;
            QVERIFY(marked);
            // Left to the queue, it holds back both completions, which name it and where it waits.
            const int shown = fixture.messages().size();
            QVERIFY(!completeEvent(fixture));
            QVERIFY(!completeActivity(fixture));
            QCOMPARE(shownSince(fixture, shown), refusalsNaming(QStringLiteral("Шаг")));
            if (byQueue) {
                // Nothing pressed: the queue sends it once the network is back, and says so.
                QVERIFY(networkBackForTheQueue(fixture));
                const QStringList sentTold = fixture.messages().filter(QStringLiteral("Отложенное задание"));
                QCOMPARE(sentTold.size(), 1);
                QVERIFY2(sentTold.first().startsWith(QStringLiteral("INFO: ")) && sentTold.first().endsWith(
                             QStringLiteral("успешно отправлено")), qPrintable(sentTold.first()));
            } else {
                QVERIFY(online(fixture));
                QVERIFY(runQueue(fixture));
            }
        }
        // The server has the step's answers at its appeal's steps, under its guid.
        QCOMPARE(sentGuids(fixture), QStringList{guid});
        QCOMPARE(sentSubservices(fixture),
                 QStringList{listed.type == QLatin1String("checkLists") ? QString() : QStringLiteral("sg")});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(stepId));
        for (const ExecutionData &ready : fixture.storage()->getExecutionsReadyToSend())
            QVERIFY(ready.id != stepId);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(stepId).value(0).type, QStringLiteral("executed"));

        // Nothing waits: the event and the activity complete.
        QVERIFY(completeEvent(fixture));
        QVERIFY(completeActivity(fixture));
        QVERIFY(fixture.messages().contains(QStringLiteral("INFO: Мероприятие успешно завершено")));
        TRY_VERIFY(fixture.busyBalanced());
        // Sent once, whoever sent it.
        QCOMPARE(sentGuids(fixture), QStringList{guid});
    }

    void theCardsControlCheckListHoldsTheActivityBackUntilSent_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("typed as a check list") << QStringLiteral("checkLists");
        QTest::newRow("an entry without a type") << QString();
    }

    void theCardsControlCheckListHoldsTheActivityBackUntilSent()
    {
        QFETCH(QString, type);
        ActivityFixture fixture;
        fixture.select("{}");
        const QJsonObject checkList = form(QStringLiteral("A1_cl1"), QStringLiteral("Лист осмотра"), type);
        const QJsonObject card{{"id", "A1"},
                               {"vask_id", "A1"},
                               {"control_check_lists",
                                QJsonArray{QJsonObject{{"object", QJsonObject{{"title", "Дом"}}},
                                                       {"check_lists", QJsonArray{checkList}}}}}};
        fixture.server().setReply(GET, cardPath, 200, QJsonDocument(card).toJson());
        fixture.server().setReply(GET, stepsPath, 200, oneEvent());
        QSignalSpy loaded(&fixture.model, &ActivityModel::loadEventListInfo);
        invoke(&fixture.model, "refreshActivityCard");
        QVERIFY(loaded.wait(EventWait::limitMs));

        // The conference page opens the card's check list by what the card lists.
        const QString guid = invoke(&fixture.model, "controlCheckListGuidByObjectAddressAndIndex", {"Дом", 0}).toString();
        const int standardEntityId =
            invoke(&fixture.model, "controlCheckListStdEntityIdByObjectAddressAndIndex", {"Дом", 0}).toInt();
        QCOMPARE(guid, QStringLiteral("A1_cl1"));
        invoke(&fixture.model, "setSelectedCheckListGuid", {guid, standardEntityId});
        const int listId = openEntry(fixture, QVariantList{QString(), QString(), true, type, false, guid, standardEntityId},
                                     true);
        QVERIFY2(listId != 0, qPrintable(fixture.messages().join('\n')));
        QVERIFY(answer(fixture, listId, QStringLiteral("ответ листа")));
        // Filled in the conference and left to the queue.
        QVERIFY(fixture.goOffline());
        sendOffline(fixture);
        QVERIFY(online(fixture));

        const int shown = fixture.messages().size();
        QVERIFY(!completeActivity(fixture));
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("ERROR: ")
                             + UnsentWorkGate::activityWithUnsentStepsText(
                                 {waitingLine(QStringLiteral("Лист осмотра"), UnsentExecutions::Waiting::ForNetwork)})});
        QCOMPARE(fixture.requests(POST, activityCompletePath).size(), 0);

        // The queue sends it to its appeal's steps, as a check list: without the subservice.
        QVERIFY(runQueue(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{guid});
        QCOMPARE(sentSubservices(fixture), QStringList{QString()});
        QVERIFY(!fixture.messages().contains(QStringLiteral("ERROR: Не удалось получить appeals из бд")));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(listId));
        QVERIFY(completeActivity(fixture));
    }

    void aStepTheServerStoppedListingStaysListedUntilSent()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent()));
        const Kind documents = kindOf(QStringLiteral("document"));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d1"), QStringLiteral("Акт"))}));
        QVERIFY(openEvent(fixture));
        const int actId = openEntry(fixture, invoke(&fixture.model, "vaskDocumentInfo", {0}).toList());
        QVERIFY(actId != 0);
        QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));
        QVERIFY(fixture.goOffline());
        sendOffline(fixture);
        QVERIFY(online(fixture));

        // The server reissues the step: it lists another in its place.
        fixture.server().setReply(
            GET, eventStepsPath(QStringLiteral("e1")), 200,
            eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d2"), QStringLiteral("Протокол"))}));
        const auto reload = [&fixture] {
            QSignalSpy reloaded(&fixture.model, &ActivityModel::loadTasksListInfo);
            invoke(&fixture.model, "refreshEventTasks");
            return reloaded.wait(EventWait::limitMs);
        };
        int shown = fixture.messages().size();
        QVERIFY(reload());
        const auto listedNames = [&fixture] {
            QStringList names;
            for (int i = 0; i < invoke(&fixture.model, "vaskDocumentsCount").toInt(); ++i)
                names << invoke(&fixture.model, "vaskDocumentInfo", {i}).toList().value(1).toString();
            return names;
        };
        QCOMPARE(listedNames(), (QStringList{"Протокол", "Акт"}));
        TaskItem act;
        act.executionId = actId;
        act.name = QStringLiteral("Акт");
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("WARNING: ") + UnsentWorkGate::unlistedWithUnsentText({act})});
        // Its entry still opens it.
        QCOMPARE(invoke(&fixture.model, "vaskDocumentInfo", {1}).toList().value(5).toString(), QStringLiteral("e1@@d1"));

        // Both completions count it, and name it.
        shown = fixture.messages().size();
        QVERIFY(!completeEvent(fixture));
        QVERIFY(!completeActivity(fixture));
        QCOMPARE(shownSince(fixture, shown), refusalsNaming(QStringLiteral("Акт")));
        // A reload that keeps it again tells nothing new.
        shown = fixture.messages().size();
        QVERIFY(reload());
        QCOMPARE(listedNames(), (QStringList{"Протокол", "Акт"}));
        QCOMPARE(shownSince(fixture, shown), QStringList());

        // Sent, it goes at the next reload, and nothing holds the event back.
        QVERIFY(runQueue(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(reload());
        QCOMPARE(listedNames(), QStringList{"Протокол"});
        QVERIFY(completeEvent(fixture));
        QVERIFY(completeActivity(fixture));
    }

    void anEventWithoutAnExecutionIdIsSavedFoundAndCounted()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent(false)));
        fixture.server().setReply(
            GET, eventStepsPath(QStringLiteral("e1")), 200,
            eventSteps({std::make_tuple(kindOf(QStringLiteral("document")), QStringLiteral("e1@@d1"),
                                        QStringLiteral("Акт"))}));
        QSignalSpy saved(&fixture.model, &ActivityModel::activityEventListChanged);
        invoke(&fixture.model, "saveEventTasks", {0});
        QVERIFY(saved.wait(EventWait::limitMs));
        QCOMPARE(invoke(&fixture.model, "downloadedEventsCount").toInt(), 1);
        // A reload keeps it saved.
        QVERIFY(fixture.loadEvents(oneEvent(false)));
        QCOMPARE(invoke(&fixture.model, "downloadedEventsCount").toInt(), 1);
        QCOMPARE(invoke(&fixture.model, "availableEventsCount").toInt(), 0);

        // Opened offline, it lists its step, which opens and waits for the queue.
        QVERIFY(fixture.goOffline());
        invoke(&fixture.model, "openSavedEventTask", {0});
        QCOMPARE(invoke(&fixture.model, "vaskDocumentsCount").toInt(), 1);
        const int actId = openEntry(fixture, invoke(&fixture.model, "vaskDocumentInfo", {0}).toList());
        QVERIFY(actId != 0);
        QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));
        sendOffline(fixture);
        QVERIFY(online(fixture));
        // The same inspector signs in again: the pages forget, and the saved event opened again lists its step from
        // what is stored under it, which holds back both completions.
        fixture.settings()->session()->renew();
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent(false)));
        invoke(&fixture.model, "openSavedEventTask", {0});
        QCOMPARE(invoke(&fixture.model, "vaskDocumentInfo", {0}).toList().value(5).toString(), QStringLiteral("e1@@d1"));
        const int shown = fixture.messages().size();
        QVERIFY(!completeEvent(fixture));
        QVERIFY(!completeActivity(fixture));
        QCOMPARE(shownSince(fixture, shown), refusalsNaming(QStringLiteral("Акт")));
        QCOMPARE(fixture.requests(POST, eventCompletePath(QStringLiteral("e1"))).size(), 0);
        QCOMPARE(fixture.requests(POST, activityCompletePath).size(), 0);

        QVERIFY(runQueue(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(completeEvent(fixture));
        QVERIFY(completeActivity(fixture));
    }
};

TELVARION_TEST(ActivityDayTest)
#include "ActivityDayTest.moc"
