#pragma once

#include "ActivityFixture.h"
#include "EventWait.h"
#include "MetaCall.h"
#include "RequireWritten.h"

#include "engine/answers/text/StringAnswer.h"
#include "model/account/AgentDataHeader.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <tuple>

/**
 * An activity's day driven as its pages drive it, over the activity fixture: appeal "A1" of type 4 and its event
 * "e1", the server's replies for them, the page's actions, and what the server received.
 */
namespace ActivityDayRoads {

using MetaCall::invoke;

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString cardPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1");
const QString stepsPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/steps");
const QString updatePath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/steps/update");
const QString activityCompletePath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/complete");

inline QString eventStepsPath(const QString &eventId)
{
    return QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/steps").arg(eventId);
}

inline QString eventCompletePath(const QString &eventId)
{
    return QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/complete").arg(eventId);
}

/** The events of appeal "A1" and its process: one event "e1", listed under the execution id given (none when empty). */
inline QByteArray eventListedUnder(const QString &executionId)
{
    const QString execution = executionId.isEmpty() ? QString() : QStringLiteral(R"(,"execution_id":"%1")").arg(executionId);
    return QStringLiteral(R"({"active_tasks":{"subservice_id":"s1","subservice_guid":"sg","process_id":"p",
                                              "appeal_id":"A1"},
                              "events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
                                        "events":[{"id":"e1","name":"Первое","download_available":true%1}]}})")
        .arg(execution)
        .toUtf8();
}

/** The events of appeal "A1": one event "e1", with or without its execution id. */
inline QByteArray oneEvent(bool withExecutionId = true)
{
    return eventListedUnder(withExecutionId ? QStringLiteral("x1") : QString());
}

/** A form as the server gives it, with its guid, name and type ("type" left out when empty). */
inline QJsonObject form(const QString &guid, const QString &name, const QString &type)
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

inline Kind kindOf(const QString &name)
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
inline QByteArray eventSteps(const QList<std::tuple<Kind, QString, QString>> &steps)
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
inline TaskProgressViewModel &screenOf(ActivityFixture &fixture)
{
    return fixture.TaskCardFixture::progressModel;
}

/** What a completion refusal names: each step by its name and where its work waits. */
inline QString waitingLine(const QString &name, UnsentExecutions::Waiting waiting)
{
    return QStringLiteral("«%1»: ").arg(name) + UnsentExecutions::waitingText({waiting, QString(), 0});
}

/** The words of both completions' refusals that name the one step waiting for the network. */
inline QStringList refusalsNaming(const QString &name)
{
    const QString line = waitingLine(name, UnsentExecutions::Waiting::ForNetwork);
    return {QStringLiteral("ERROR: ") + UnsentWorkGate::eventWithUnsentStepsText({line}),
            QStringLiteral("ERROR: ") + UnsentWorkGate::activityWithUnsentStepsText({line})};
}

inline bool online(ActivityFixture &fixture)
{
    fixture.connman.setState(QStringLiteral("online"));
    return QTest::qWaitFor([&fixture] { return fixture.networkState.isNetworkAvailable(); }, EventWait::limitMs);
}

/** The event at the index of the available ones opened as the page opens it; true once pushed. */
inline bool openEvent(ActivityFixture &fixture, int index = 0)
{
    QSignalSpy pushed(&fixture.router, &GlobalRouter::pushEvent);
    invoke(&fixture.model, "openEventTasks", {index});
    return pushed.wait(EventWait::limitMs);
}

/**
 * The entry the page was handed opened as the page opens it: the form selected by the guid and standard entity
 * of the entry, then its execution screen; gives the local execution opened, 0 when none was.
 */
inline int openEntry(ActivityFixture &fixture, const QVariantList &entry, bool forConference = false)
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

/**
 * Writes an answer to the text field of the opened execution, as the screen's field stores it. The text field, not
 * the first row: the rows come in no fixed order, and a text stored on a choice would be sent as the choice's value.
 */
inline bool answer(ActivityFixture &fixture, int executionId, const QString &text)
{
    const AnsweredExecutionData opened = fixture.storage()->getExecutionAnswers(executionId);
    for (const AnsweredComponentData &field : opened.components) {
        if (field.componentType.value() != ComponentType::InputString)
            continue;
        return fixture.storage()->saveAnswer(
            ComponentIdItem(field.id, field.chainId, field.answeredPosition, field.questionId, executionId),
            QSharedPointer<StringAnswer>::create(text, ValidationItem()));
    }
    return false;
}

/** The screen's Send pressed online; true once the server confirmed it. */
inline bool sendOnline(ActivityFixture &fixture)
{
    fixture.server().setReply(PUT, updatePath, 200, R"({"success":true,"appeal_id":"A1"})");
    QSignalSpy sent(&screenOf(fixture), &TaskProgressViewModel::sendAnswersIsSuccess);
    invoke(&screenOf(fixture), "sendAnswers");
    return sent.count() > 0 || sent.wait(EventWait::limitMs);
}

/** The screen's Send pressed offline: the execution is left to the queue. */
inline void sendOffline(ActivityFixture &fixture)
{
    invoke(&screenOf(fixture), "sendAnswers");
}

/** What waits is sent once the network is back: the screen's Send pressed again. */
inline bool runQueue(ActivityFixture &fixture)
{
    return sendOnline(fixture);
}

/**
 * The inspector's sign-in values, accepted as a sign-in is: the queue sends nothing under nobody's sign-in, and the
 * screen's Send needs none of them.
 */
inline void signIn(ActivityFixture &fixture)
{
    REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(
        AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
    fixture.settings()->session()->renew();
}

/**
 * The network comes back and the screen's queue runs as the network's return starts it; true once the run that sent
 * something ended.
 */
inline bool networkBackForTheQueue(ActivityFixture &fixture)
{
    fixture.server().setReply(PUT, updatePath, 200, R"({"success":true,"appeal_id":"A1"})");
    QSignalSpy hidden(&screenOf(fixture), &TaskProgressViewModel::hideBackgroundSendNotify);
    if (!online(fixture))
        return false;
    return QTest::qWaitFor([&] { return hidden.count() > 0 && !fixture.requests(PUT, updatePath).isEmpty(); }, EventWait::limitMs);
}

/** The values of one query item of the answers the server received, in order. */
inline QStringList sentQueryValues(ActivityFixture &fixture, const QString &key)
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
inline QStringList sentGuids(ActivityFixture &fixture)
{
    return sentQueryValues(fixture, QStringLiteral("execution_id"));
}

/** The body of the last answers request the server received; empty when none came. */
inline QString sentBody(ActivityFixture &fixture)
{
    const QList<TestHttpServer::Request> requests = fixture.requests(PUT, updatePath);
    return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
}

/** The subservice guids the server received with the answers, in order. */
inline QStringList sentSubservices(ActivityFixture &fixture)
{
    return sentQueryValues(fixture, QStringLiteral("subservice_guid"));
}

/** The completion pressed on the page; true when the server took it, false when the page refused it. */
inline bool complete(ActivityFixture &fixture, const char *button, const QString &path, const QByteArray &reply)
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

inline bool completeEvent(ActivityFixture &fixture)
{
    return complete(fixture, "competeEvent", eventCompletePath(QStringLiteral("e1")), R"({"success":true})");
}

inline bool completeActivity(ActivityFixture &fixture)
{
    return complete(fixture, "completeAction", activityCompletePath, "{}");
}

/** The names of the document steps the event page lists, in its order. */
inline QStringList listedDocuments(ActivityFixture &fixture)
{
    QStringList names;
    for (int i = 0; i < invoke(&fixture.model, "vaskDocumentsCount").toInt(); ++i)
        names << invoke(&fixture.model, "vaskDocumentInfo", {i}).toList().value(1).toString();
    return names;
}

/** The entry of the document step the event page lists under that name; empty when it lists none. */
inline QVariantList listedDocument(ActivityFixture &fixture, const QString &name)
{
    for (int i = 0; i < invoke(&fixture.model, "vaskDocumentsCount").toInt(); ++i) {
        const QVariantList entry = invoke(&fixture.model, "vaskDocumentInfo", {i}).toList();
        if (entry.value(1).toString() == name)
            return entry;
    }
    return {};
}

/** The local executions stored as steps of event "e1". */
inline QList<int> storedStepsOfTheEvent()
{
    QList<int> ids;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT vaskReserveDataId FROM vaskReserveDataIds WHERE eventId = 'e1' ORDER BY id")))
        return {-1};
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

/** The texts shown as errors or warnings since the index. */
inline QStringList shownSince(ActivityFixture &fixture, int index)
{
    return fixture.messages().mid(index);
}

} // namespace ActivityDayRoads
