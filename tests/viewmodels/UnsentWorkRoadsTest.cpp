#include "AccountFixture.h"
#include "ActivityFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/text/StringAnswer.h"
#include "interactors/tasks/TasksExecutedRootInteractor.h"
#include "interactors/tasks/TasksProgressListInteractor.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using MetaCall::invoke;

namespace {

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString executionsPath = QStringLiteral("/api/v1/actor/executions");
const QString filtersPath = QStringLiteral("/api/v1/actor/filters");
const QString eventCompletePath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/e1/complete");
const QString activityCompletePath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/complete");
const QString submissionPath = QStringLiteral("/api/v3/notices/N1/submissions/S1");
const QByteArray noTasks = R"({"executions_available":[],"executions_assigned":[]})";

constexpr int executionId = 42;

QString cancelPath()
{
    return QStringLiteral("/api/v1/actor/executions/%1/cancel").arg(executionId);
}

/** The server's list naming execution 42 among the inspector's own (or, asked for them, the completed). */
QByteArray listing(const QString &cleaning = QStringLiteral("visible"))
{
    return QStringLiteral(R"({"executions_assigned":[{"coord":[56.0,38.0],"tasks":[{"execution_id":%1,)"
                          R"("cleaning_type":"%2"}]}]})")
        .arg(executionId)
        .arg(cleaning)
        .toUtf8();
}

/** One event, "e1", of appeal "A1", whose one step is the document "d1". */
const QByteArray oneEvent = R"({"events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
    "events":[{"id":"e1","name":"Первое","download_available":true,"execution_id":"x1"}]}})";
const QByteArray oneStep = R"({"appeal_id":"A1","active_task_id":"e1",
    "vask_documents":[{"guid":"d1","name":"Акт","can_perform":true,
                       "execution":{"id":"d1","status":"in_process"}}]})";
/** Two events of appeal "A1": "e1" as above, and "e2", whose one step is the document "d2". */
const QByteArray twoEvents = R"({"events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
    "events":[{"id":"e1","name":"Первое","download_available":true,"execution_id":"x1"},
              {"id":"e2","name":"Второе","download_available":true,"execution_id":"x2"}]}})";
const QByteArray secondStep = R"({"appeal_id":"A1","active_task_id":"e2",
    "vask_documents":[{"guid":"d2","name":"Протокол","can_perform":true,
                       "execution":{"id":"d2","status":"in_process"}}]})";

/** Where task 42's work waits when left unsent: marked ready to send. */
const UnsentExecutions::WaitingWork kReady{UnsentExecutions::Waiting::ForNetwork, QString(), 0};

/** What a refresh that keeps task 42 tells, naming it as it was stored: by its name and number. */
QString unlistedText()
{
    return QStringLiteral("Задание «task 42» (№42) больше не числится за вами на сервере, но ваши ответы по нему не "
                          "отправлены. Они сохранены на телефоне, задание осталось в списке.");
}

/** What a completion on the server tells of task 42, which the listing names by its number only. */
QString closedText()
{
    return QStringLiteral("Задание №42 завершено на сервере, но ваши ответы по нему не отправлены. Они сохранены на "
                          "телефоне, задание осталось в списке.");
}

/** How the completions' refusals name the step "Акт" of event "e1", marked ready to send. */
QStringList readyStep()
{
    return {QStringLiteral("«Акт»: ") + UnsentExecutions::waitingText(kReady)};
}

/** What stands in the outcome for the text that tells of the step "Акт" kept though the server stopped listing it. */
const QString keptStepTold = QStringLiteral("the step «Акт» kept unlisted, told");

/** One execution kept, marked ready to send. */
UnsentExecutions::WaitingCounts keptReady()
{
    UnsentExecutions::WaitingCounts counts;
    counts.forNetwork = 1;
    return counts;
}

/** One execution kept, answered and not marked ready: it waits for the inspector's Send. */
UnsentExecutions::WaitingCounts keptForSend()
{
    UnsentExecutions::WaitingCounts counts;
    counts.forSend = 1;
    return counts;
}

/** The texts about unsent work, and the successes they stand against, that a road may tell. */
QStringList toldTexts()
{
    return {unlistedText(),
            UnsentWorkGate::eventWithUnsentStepsText(readyStep()),
            UnsentWorkGate::activityWithUnsentStepsText(readyStep()),
            keptStepTold,
            UnsentWorkGate::rejectionWithUnsentText(kReady),
            UnsentWorkGate::removalWithUnsentText(kReady),
            closedText(),
            CurrentUserModel::unsentWorkKeptText(keptReady()),
            CurrentUserModel::unsentWorkKeptText(keptForSend()),
            QStringLiteral("Задача процесса успешно завершена"),
            QStringLiteral("Мероприятие успешно завершено")};
}

/** Of the messages shown ("type: text"), the texts about unsent work and completions, in order. */
QStringList toldOf(const QStringList &shown)
{
    QStringList told;
    for (const QString &message : shown) {
        const QString text = message.mid(message.indexOf(QStringLiteral(": ")) + 2);
        if (toldTexts().contains(text))
            told << text;
    }
    return told;
}

/** What the server was told about work being closed: completions and give-backs. */
QStringList closingRequests(const TestHttpServer &server)
{
    QStringList sent;
    for (const TestHttpServer::Request &request : server.requests()) {
        if (request.path.endsWith(QLatin1String("/complete")) || request.path.endsWith(QLatin1String("/cancel")))
            sent << request.method + QLatin1Char(' ') + request.path;
    }
    return sent;
}

/** What a road left: whether the work is where the inspector left it, what was told, what the server heard. */
struct Outcome
{
    bool stays = false;
    QStringList told;
    QStringList sent;
};

/**
 * The task 42 of the list type and cleaning type, opened as its page opens it and answered; unsent, or
 * sent and acknowledged by an accepted reply.
 */
void leaveAnsweredTask(ActivityFixture &fixture, const QString &type, const QString &cleaning, bool unsent)
{
    REQUIRE_WRITTEN(fixture.storage()->saveReserveData(ExecutionFixture::twoChains(executionId)));
    TaskItem task = storedTask(executionId, type);
    task.cleaningType = cleaning;
    task.canCancel = true;
    REQUIRE_WRITTEN(fixture.tasks->saveTask(task));
    fixture.taskStates.addTask(executionId, 0);
    fixture.progressModel.loadDataAndBuildChains(executionId, type);
    REQUIRE_WRITTEN(fixture.storage()->saveAnswer(
        ComponentIdItem(11, 1, 0, 101, executionId),
        QSharedPointer<StringAnswer>::create(QStringLiteral("written on the phone"), ValidationItem())));
    if (unsent)
        REQUIRE_WRITTEN(fixture.storage()->setExecutionReadyToSend(executionId, true));
    else
        REQUIRE_WRITTEN(UnsentExecutions::recordAccepted(executionId,
                                                         fixture.storage()->executionRevision(executionId).value_or(0)));
    QCOMPARE(UnsentWorkGate::mayClose(executionId), !unsent);
}

/** The stored task 42 as it was left: of that list type, still holding its answer. */
bool stillAsLeft(ActivityFixture &fixture, const QString &type)
{
    const QList<TaskItem> stored = fixture.tasks->getTasksByExecutionId(executionId);
    return stored.size() == 1 && stored.first().type == type
        && !fixture.storage()->getAnsweredComponent(executionId, 1, 0, 11).isEmpty();
}

/** The task list page's surroundings over the fixture: the list, the map and the completed list. */
struct ListPages
{
    TaskStateModel stateModel;
    TasksExecutedRootInteractor executed;
    TaskListModel list;
    TasksProgressListInteractor mapPosition;
    OpenedTasksLoadingModel map;

    explicit ListPages(ActivityFixture &fixture)
        : stateModel(&fixture.taskStates)
        , executed(fixture.client.repository.get(), &fixture.filters, fixture.tasks.get(), fixture.geoManager.get())
        , list(&fixture.taskLists, &fixture.info, &fixture.networkState, &stateModel, fixture.geoManager.get(),
               &fixture.progressLists, &executed)
        , mapPosition(fixture.settings())
        , map(&fixture.progressLists, &mapPosition, &fixture.info)
    {
        fixture.server().setReply(GET, filtersPath, 200, R"({"filters":[],"global_filters":[]})");
    }
};

/**
 * The main list's refreshes, one page pulled down again and again; at each the server's first list is the
 * inspector's own, the second the completed.
 */
void refreshList(ActivityFixture &fixture, const QByteArray &own, const QByteArray &completed, int refreshes)
{
    ListPages pages(fixture);
    for (int refresh = 0; refresh < refreshes; ++refresh) {
        TestHttpServer::Reply first;
        first.body = own;
        fixture.server().setNextReply(POST, executionsPath, first);
        fixture.server().setReply(POST, executionsPath, 200, completed);
        const int asked = fixture.requests(POST, executionsPath).size();
        invoke(&pages.list, "refreshTasks");
        TRY_COMPARE(fixture.requests(POST, executionsPath).size(), asked + 2);
        TRY_VERIFY(fixture.busyBalanced());
    }
}

Outcome afterListRefresh(ActivityFixture &fixture, const QString &type, const QString &cleaning, bool unsent)
{
    leaveAnsweredTask(fixture, type, cleaning, unsent);
    // The server no longer lists the task, neither among the inspector's own nor among the completed; a second
    // refresh tells nothing new.
    refreshList(fixture, noTasks, noTasks, 2);
    return {stillAsLeft(fixture, type), toldOf(fixture.messages()), closingRequests(fixture.server())};
}

Outcome afterMapRefresh(ActivityFixture &fixture, bool unsent)
{
    leaveAnsweredTask(fixture, QStringLiteral("in_progress"), QStringLiteral("drop"), unsent);
    ListPages pages(fixture);
    fixture.server().setReply(POST, executionsPath, 200, noTasks);
    QSignalSpy complete(&pages.map, &OpenedTasksLoadingModel::onRefreshComplete);
    invoke(&pages.map, "refresh", {56.0, 38.0, 12.0, true, true});
    if (!complete.wait(EventWait::limitMs))
        qWarning() << "The map's refresh did not complete";
    return {stillAsLeft(fixture, QStringLiteral("in_progress")), toldOf(fixture.messages()),
            closingRequests(fixture.server())};
}

Outcome afterCompletedList(ActivityFixture &fixture, bool unsent)
{
    leaveAnsweredTask(fixture, QStringLiteral("my"), QStringLiteral("drop"), unsent);
    // Still the inspector's own in the first list, completed in the second; a second refresh tells nothing new.
    refreshList(fixture, listing(QStringLiteral("drop")), listing(), 2);
    return {stillAsLeft(fixture, QStringLiteral("my")), toldOf(fixture.messages()), closingRequests(fixture.server())};
}

Outcome afterPeersCompletion(ActivityFixture &fixture, bool unsent)
{
    leaveAnsweredTask(fixture, QStringLiteral("my"), QStringLiteral("visible"), unsent);
    // The conference session bound to the execution screen as the composition root binds it.
    VksTaskProgressHooks hooks;
    hooks.markTasksExecuted = [&fixture](int id) { return fixture.progressInteractor.markTasksExecuted(id); };
    VksSessionOptions options;
    options.featuresBusAddress = QStringLiteral("unix:path=/nonexistent/bus");
    options.apiFactory = [] { return std::make_shared<LoopbackVksApi>(); };
    VKSInteractor conference(nullptr, fixture.settings(), fixture.geoManager.get(), fixture.storage(),
                             &fixture.networkState, hooks, fixture.client.repository.get(), options);
    QStringList shown;
    QObject::connect(&conference, &VKSInteractor::messageProviderSignal,
                     [&shown](const QString &text) { shown << QStringLiteral("peer: ") + text; });
    // What the peer's "complete-execution" message comes to for the conference's execution.
    conference.onExecutionCompleted(executionId);
    return {stillAsLeft(fixture, QStringLiteral("my")), toldOf(shown), closingRequests(fixture.server())};
}

/** The event at the index of the list opened online as its page opens it; the local execution of its step. */
int openEvent(ActivityFixture &fixture, int index, const QString &eventId, const QByteArray &steps, const QString &guid)
{
    fixture.server().setReply(GET, QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/steps").arg(eventId),
                              200, steps);
    QSignalSpy pushed(&fixture.router, &GlobalRouter::pushEvent);
    invoke(&fixture.model, "openEventTasks", {index});
    if (!pushed.wait(EventWait::limitMs))
        return 0;
    return fixture.storage()->localExecutionId(guid, -1);
}

/** The event "e1" opened as its page opens it; its step's execution is marked ready to send when unsent. */
int openEventWithStep(ActivityFixture &fixture, bool unsent, const QByteArray &events = oneEvent)
{
    fixture.select("{}");
    if (!fixture.loadEvents(events))
        return 0;
    const int stepId = openEvent(fixture, 0, QStringLiteral("e1"), oneStep, QStringLiteral("d1"));
    // Sent offline, it waits for the queue's next run.
    if (stepId == 0 || (unsent && !fixture.storage()->setExecutionReadyToSend(stepId, true)))
        return 0;
    return stepId;
}

/**
 * The page's completion button pressed, the server taking it; what the step's execution holds is asked about, and
 * the page's own completion signal awaited when nothing holds it back.
 */
template <typename Done>
Outcome completedOnThePage(ActivityFixture &fixture, int stepId, bool unsent, const QString &path,
                           const QByteArray &reply, Done done, const char *button)
{
    fixture.server().setReply(POST, path, 200, reply);
    QSignalSpy completed(&fixture.model, done);
    invoke(&fixture.model, button);
    if (!unsent)
        completed.wait(EventWait::limitMs);
    if (!QTest::qWaitFor([&fixture] { return fixture.busyBalanced(); }, EventWait::limitMs))
        qWarning() << "The busy indicator stays shown";
    return {!UnsentWorkGate::mayClose(stepId), toldOf(fixture.messages()), closingRequests(fixture.server())};
}

Outcome afterEventCompletion(ActivityFixture &fixture, bool unsent)
{
    const int stepId = openEventWithStep(fixture, unsent);
    if (stepId == 0)
        return {};
    return completedOnThePage(fixture, stepId, unsent, eventCompletePath, R"({"success":true})",
                              &ActivityModel::sendEventIsSuccess, "competeEvent");
}

/** A step of event "e1" worked (and left unsent, or not), event "e2" opened since or not, the activity completed. */
Outcome afterActivityCompletion(ActivityFixture &fixture, bool unsent, bool anotherEventOpened)
{
    const int stepId = openEventWithStep(fixture, unsent, anotherEventOpened ? twoEvents : oneEvent);
    if (stepId == 0
        || (anotherEventOpened && openEvent(fixture, 1, QStringLiteral("e2"), secondStep, QStringLiteral("d2")) == 0))
        return {};
    return completedOnThePage(fixture, stepId, unsent, activityCompletePath, "{}", &ActivityModel::sendActionIsSuccess,
                              "completeAction");
}

/**
 * The step "Акт" of event "e1" worked (and left unsent, or not), then the event reloaded as its page reloads it, the
 * server listing a reissued step in its place: whether the page still lists it.
 */
Outcome afterStepUnlisted(ActivityFixture &fixture, bool unsent)
{
    const int stepId = openEventWithStep(fixture, unsent);
    if (stepId == 0)
        return {};
    fixture.server().setReply(GET, QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/e1/steps"), 200,
                              R"({"appeal_id":"A1","active_task_id":"e1",
                                  "vask_documents":[{"guid":"d3","name":"Новый акт","can_perform":true,
                                                     "execution":{"id":"d3","status":"in_process"}}]})");
    QSignalSpy reloaded(&fixture.model, &ActivityModel::loadTasksListInfo);
    invoke(&fixture.model, "refreshEventTasks");
    if (!reloaded.wait(EventWait::limitMs))
        return {};
    QStringList listed;
    for (int i = 0; i < invoke(&fixture.model, "vaskDocumentsCount").toInt(); ++i)
        listed << invoke(&fixture.model, "vaskDocumentInfo", {i}).toList().value(1).toString();
    TaskItem step;
    step.executionId = stepId;
    step.name = QStringLiteral("Акт");
    QStringList shown = fixture.messages();
    shown.replaceInStrings(UnsentWorkGate::unlistedWithUnsentText({step}), keptStepTold);
    return {listed.contains(QStringLiteral("Акт")), toldOf(shown), closingRequests(fixture.server())};
}

Outcome afterRejection(ActivityFixture &fixture, bool unsent)
{
    leaveAnsweredTask(fixture, QStringLiteral("my"), QStringLiteral("visible"), unsent);
    if (!fixture.showCardWithReasons(executionId))
        return {};
    fixture.server().setReply(PUT, cancelPath(), 200, R"({"actor_id":7})");
    fixture.server().setReply(GET, filtersPath, 200, R"({"filters":[],"global_filters":[]})");
    fixture.server().setReply(POST, executionsPath, 200, noTasks);
    QSignalSpy cancelled(&fixture.taskModel, &TaskModel::taskCancelledSuccessfully);
    invoke(&fixture.taskModel, "onCancelTaskButtonClicked", {QString(), 0});
    if (!unsent)
        cancelled.wait(EventWait::limitMs);
    if (!QTest::qWaitFor([&fixture] { return fixture.busyBalanced(); }, EventWait::limitMs))
        qWarning() << "The busy indicator stays shown";
    return {stillAsLeft(fixture, QStringLiteral("my")), toldOf(fixture.messages()), closingRequests(fixture.server())};
}

Outcome afterRemovalFromCard(ActivityFixture &fixture, bool unsent)
{
    leaveAnsweredTask(fixture, QStringLiteral("my"), QStringLiteral("visible"), unsent);
    if (!fixture.showCardWithReasons(executionId))
        return {};
    invoke(&fixture.taskModel, "removeTaskFromDb");
    return {stillAsLeft(fixture, QStringLiteral("my")), toldOf(fixture.messages()), closingRequests(fixture.server())};
}

/** A notice submission received, opened, answered, and opened again once the server lists it as sent. */
Outcome afterSubmissionOpenedAgain(ActivityFixture &fixture, bool unsent)
{
    QJsonObject reply = QJsonDocument::fromJson(noticeSubmissionReply()).object();
    QJsonObject execution = reply.value(QStringLiteral("execution")).toObject();
    execution.insert(QStringLiteral("status"), QStringLiteral("in_process"));
    reply.insert(QStringLiteral("execution"), execution);
    fixture.server().setReply(GET, submissionPath, 200, QJsonDocument(reply).toJson());
    const auto open = [&fixture] {
        bool opened = false;
        fixture.interactor->getSubmissionAnswers(
            QStringLiteral("N1"), QStringLiteral("S1"), [&opened](const QString &) { opened = true; },
            [](const QString &message) { qWarning() << "The submission was not opened:" << message; });
        return QTest::qWaitFor([&opened] { return opened; }, EventWait::limitMs);
    };
    if (!open())
        return {};
    const QString sId = execution.value(QStringLiteral("id")).toString();
    const int id = fixture.tasks->getTaskBySExecutionId(sId, -1).value(0).executionId;
    REQUIRE_WRITTEN(fixture.progress.openExecution(id, sId, -1));
    const AnsweredExecutionData opened = fixture.storage()->getExecutionAnswers(id);
    if (opened.components.isEmpty())
        return {};
    const AnsweredComponentData &first = opened.components.first();
    REQUIRE_WRITTEN(fixture.storage()->saveAnswer(
        ComponentIdItem(first.id, first.chainId, first.answeredPosition, first.questionId, id),
        QSharedPointer<StringAnswer>::create(QStringLiteral("written on the phone"), ValidationItem())));
    if (!unsent)
        REQUIRE_WRITTEN(UnsentExecutions::recordAccepted(id, fixture.storage()->executionRevision(id).value_or(0)));

    execution.insert(QStringLiteral("status"), QStringLiteral("completed"));
    reply.insert(QStringLiteral("execution"), execution);
    fixture.server().setReply(GET, submissionPath, 200, QJsonDocument(reply).toJson());
    if (!open())
        return {};
    const QList<TaskItem> again = fixture.tasks->getTaskBySExecutionId(sId, -1);
    return {again.size() == 1 && again.first().type != QLatin1String("executed"), toldOf(fixture.messages()),
            closingRequests(fixture.server())};
}

/** One road: its name, the functions of the program through which it removes or completes, and its driver. */
struct Road
{
    QString name;
    QStringList callers;
    std::function<Outcome(ActivityFixture &, bool)> drive;
};

QList<Road> roadsOverTheCard()
{
    const QString merge = QStringLiteral("ProgressTasksListInteractor::mergeAssignedTasks");
    const QStringList listCallers{merge, QStringLiteral("ProgressTasksListInteractor::replaceNewTasks")};
    const auto listRefresh = [](const QString &type, const QString &cleaning) {
        return [type, cleaning](ActivityFixture &fixture, bool unsent) {
            return afterListRefresh(fixture, type, cleaning, unsent);
        };
    };
    return {
        {QStringLiteral("main list refresh, visible"), listCallers, listRefresh(QStringLiteral("my"), QStringLiteral("visible"))},
        {QStringLiteral("main list refresh, invisible"), listCallers,
         listRefresh(QStringLiteral("my"), QStringLiteral("invisible"))},
        {QStringLiteral("main list refresh, drop"), listCallers, listRefresh(QStringLiteral("my"), QStringLiteral("drop"))},
        {QStringLiteral("main list refresh, in progress, drop"), listCallers,
         listRefresh(QStringLiteral("in_progress"), QStringLiteral("drop"))},
        {QStringLiteral("offered task, main list refresh"), listCallers,
         listRefresh(QStringLiteral("new"), QStringLiteral("drop"))},
        {QStringLiteral("map refresh"), {merge}, afterMapRefresh},
        {QStringLiteral("completed list"), {QStringLiteral("TasksExecutedRootInteractor::loadAndSave")}, afterCompletedList},
        {QStringLiteral("peer's completion"), {QStringLiteral("TaskProgressInteractor::markTasksExecuted")},
         afterPeersCompletion},
        {QStringLiteral("event's completion"),
         {QStringLiteral("ActivityEvents::competeEvent"),
          QStringLiteral("ActivityModel::competeEvent"), QStringLiteral("ProgressActivitiesListInteractor::competeEvent"),
          QStringLiteral("ProgressActivitiesListInteractor::eventStepsHoldingUnsent")},
         afterEventCompletion},
        {QStringLiteral("activity's completion"),
         {QStringLiteral("ActivityEvents::completeAction"), QStringLiteral("ActivityModel::completeAction"),
          QStringLiteral("ProgressActivitiesListInteractor::completeAction"),
          QStringLiteral("ProgressActivitiesListInteractor::activityStepsHoldingUnsent")},
         [](ActivityFixture &fixture, bool unsent) { return afterActivityCompletion(fixture, unsent, false); }},
        {QStringLiteral("activity's completion, another event opened since"),
         {QStringLiteral("ActivityEvents::completeAction")},
         [](ActivityFixture &fixture, bool unsent) { return afterActivityCompletion(fixture, unsent, true); }},
        {QStringLiteral("event's step no longer listed"),
         {QStringLiteral("TaskDetailsInteractor::keepUnlistedSteps"), QStringLiteral("TaskDetailsInteractor::loadEventTaskIds")},
         afterStepUnlisted},
        {QStringLiteral("rejection"),
         {QStringLiteral("RejectionReasonInteractor::cancelTask"),
          QStringLiteral("RejectionReasonInteractor::dropExecutionProgress")},
         afterRejection},
        {QStringLiteral("removal from the card"), {QStringLiteral("RejectionReasonInteractor::removeTaskFromDb")},
         afterRemovalFromCard},
        {QStringLiteral("submission opened again"), {QStringLiteral("TaskDetailsInteractor::receiveSubmission")},
         afterSubmissionOpenedAgain},
    };
}

const QString accountSwitch = QStringLiteral("another inspector's sign-in");
const QString newTasksCleared = QStringLiteral("offered tasks cleared");

/** The roads of the table that no card fixture drives, with their callers. */
QMap<QString, QStringList> otherRoads()
{
    return {{accountSwitch, {QStringLiteral("AccountSwitchInteractor::setAsidePrevious")}},
            {newTasksCleared, {QStringLiteral("ProgressTasksListInteractor::clearNewTasks")}}};
}

/**
 * The functions of the program that remove a task, ask the gate for a decision, or tell the server that work
 * is complete or given back: every call outside the gate, the task cache and the transport. A definition starts at the first
 * column; a call inside a lambda counts for the function around it.
 */
QSet<QString> closingCallers()
{
    static const QRegularExpression call(QStringLiteral(
        R"(UnsentWorkGate::(removable|mayClose|holdingUnsent|beforeAccountLeaves)\(|(->|\.)(deleteTasks|removeTasks|deleteTasksByTypes|deleteTasksByIds|competeEvent|completeAction|cancelAssignedTask)\()"));
    static const QRegularExpression definition(QStringLiteral(R"(^(?![ \t])[\w:<>,*& ]*?\b(\w+::\w+)\()"),
                                               QRegularExpression::MultilineOption);
    static const QStringList own{QStringLiteral("UnsentWorkGate.cpp"), QStringLiteral("TaskRepository.cpp"),
                                 QStringLiteral("TaskDao.cpp")};
    QSet<QString> callers;
    QDirIterator files(QStringLiteral(TELVARION_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (own.contains(QFileInfo(path).fileName()) || path.contains(QLatin1String("/src/network/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto calls = call.globalMatch(text); calls.hasNext();) {
            const int at = calls.next().capturedStart();
            QString owner;
            for (auto definitions = definition.globalMatch(text.left(at)); definitions.hasNext();)
                owner = definitions.next().captured(1);
            if (!owner.isEmpty())
                callers.insert(owner);
        }
    }
    return callers;
}

/** The expected outcome of a road's row. */
struct Expected
{
    bool stays = false;
    QStringList told;
    QStringList sent;
};

/** A row of the table: the road, whether the work is left unsent, and what it must leave. */
struct Row
{
    QString road;
    bool unsent = false;
    Expected expected;
};

QList<Row> tableRows()
{
    QList<Row> rows;
    const auto row = [&rows](const QString &road, bool unsent, const Expected &expected) {
        rows.append({road, unsent, expected});
    };
    const QStringList unlisted{unlistedText()};
    const QStringList closed{closedText()};
    const QStringList nothing;

    // Stored tasks the server no longer lists stay unless marked "drop"; dropped, only what holds none goes.
    for (const QString &cleaning : {QStringLiteral("visible"), QStringLiteral("invisible")}) {
        row(QStringLiteral("main list refresh, ") + cleaning, true, {true, nothing, nothing});
        row(QStringLiteral("main list refresh, ") + cleaning, false, {true, nothing, nothing});
    }
    for (const QString &road : {QStringLiteral("main list refresh, drop"),
                                QStringLiteral("main list refresh, in progress, drop"), QStringLiteral("map refresh")}) {
        row(road, true, {true, unlisted, nothing});
        row(road, false, {false, nothing, nothing});
    }
    // Offered tasks are replaced at each refresh, and cleared on request.
    row(QStringLiteral("offered task, main list refresh"), true, {true, nothing, nothing});
    row(QStringLiteral("offered task, main list refresh"), false, {false, nothing, nothing});
    row(newTasksCleared, true, {true, nothing, nothing});
    row(newTasksCleared, false, {false, nothing, nothing});
    // Closed elsewhere: moved among the executed only with nothing left to send.
    for (const QString &road : {QStringLiteral("completed list"), QStringLiteral("peer's completion")}) {
        row(road, true, {true, closed, nothing});
        row(road, false, {false, nothing, nothing});
    }
    row(QStringLiteral("submission opened again"), true, {true, nothing, nothing});
    row(QStringLiteral("submission opened again"), false, {false, nothing, nothing});
    // Completed by the inspector: the server hears of it only with nothing left to send.
    row(QStringLiteral("event's completion"), true,
        {true, {UnsentWorkGate::eventWithUnsentStepsText(readyStep())}, nothing});
    row(QStringLiteral("event's completion"), false,
        {false, {QStringLiteral("Задача процесса успешно завершена")}, {POST + QLatin1Char(' ') + eventCompletePath}});
    row(QStringLiteral("activity's completion"), true,
        {true, {UnsentWorkGate::activityWithUnsentStepsText(readyStep())}, nothing});
    row(QStringLiteral("activity's completion"), false,
        {false, {QStringLiteral("Мероприятие успешно завершено")}, {POST + QLatin1Char(' ') + activityCompletePath}});
    // A step of an event opened before the one on the page still waits: the stored steps of every event decide.
    row(QStringLiteral("activity's completion, another event opened since"), true,
        {true, {UnsentWorkGate::activityWithUnsentStepsText(readyStep())}, nothing});
    row(QStringLiteral("activity's completion, another event opened since"), false,
        {false, {QStringLiteral("Мероприятие успешно завершено")}, {POST + QLatin1Char(' ') + activityCompletePath}});
    // A step the server stopped listing stays listed, and told, while it holds unsent work; it goes once it holds none.
    row(QStringLiteral("event's step no longer listed"), true, {true, {keptStepTold}, nothing});
    row(QStringLiteral("event's step no longer listed"), false, {false, nothing, nothing});
    // Given back by the inspector.
    row(QStringLiteral("rejection"), true, {true, {UnsentWorkGate::rejectionWithUnsentText(kReady)}, nothing});
    row(QStringLiteral("rejection"), false, {false, nothing, {PUT + QLatin1Char(' ') + cancelPath()}});
    row(QStringLiteral("removal from the card"), true, {true, {UnsentWorkGate::removalWithUnsentText(kReady)}, nothing});
    row(QStringLiteral("removal from the card"), false, {false, nothing, nothing});
    // All of an inspector's data leaves at another's sign-in: what is unsent is told, set aside and given back.
    // Answered and not marked ready, it waits for the inspector's Send: the sign-out promises no sending of it.
    row(accountSwitch, true, {true, {CurrentUserModel::unsentWorkKeptText(keptForSend())}, nothing});
    row(accountSwitch, false, {false, nothing, nothing});
    return rows;
}

} // namespace

/**
 * Every road that removes a task or an execution, moves one among the executed, or tells the server that work
 * is complete or given back, driven as its page drives it, with the work left unsent and with none left: what
 * holds unsent work stays where the inspector left it and the inspector is told why; what holds none goes as it
 * always went.
 */
class UnsentWorkRoadsTest : public QObject
{
    Q_OBJECT

private:
    /** Another inspector signs in over unsent work of the first, who then signs in again. */
    Outcome afterAccountSwitch(bool unsent)
    {
        AccountEnvironment environment;
        AccountFixture *f = environment.fixture.get();
        f->server().setReply(GET, QStringLiteral("/api/v1/actor/notifications"), 200,
                             R"({"notifications":[],"total_elements":0,"total_pages":1,"page":0,"unread_count":0})");
        f->server().setReply(POST, dailyTrackPath, 200, "{}");
        f->server().setReply(POST, QStringLiteral("/api/v1/executions/%1/answers").arg(executionId), 503,
                             R"({"message":"later"})");
        f->client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        f->build();
        const auto signIn = [f](int id) {
            f->server().setReply(POST, signInPath, 200, agentJson(id, QStringLiteral("inspector")),
                                 {{"access-token", "T" + QByteArray::number(id)}, {"client", "C"}, {"uid", "u"}});
            f->signingInId = id;
            f->replyProfile();
            QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
            invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
            return successful.wait(EventWait::limitMs) && QTest::qWaitFor([f] { return !f->info.isBlockInput(); },
                                                                          EventWait::limitMs);
        };
        if (!signIn(1))
            return {};
        REQUIRE_WRITTEN(f->storage.saveReserveData(ExecutionFixture::twoChains(executionId)));
        REQUIRE_WRITTEN(f->tasks.saveTask(storedTask(executionId)));
        TaskStateManager graph(&f->tasks, nullptr, &f->storage, nullptr);
        TaskProgress progress(&f->storage, &graph);
        graph.setProgress(&progress);
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(executionId));
        REQUIRE_WRITTEN(f->storage.saveAnswer(ComponentIdItem(11, 1, 0, 101, executionId),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("written on the phone"),
                                                                                   ValidationItem())));
        if (!unsent)
            REQUIRE_WRITTEN(UnsentExecutions::recordAccepted(executionId, f->storage.executionRevision(executionId).value_or(0)));
        invoke(f->currentUser.get(), "logout");
        if (!signIn(2))
            return {};
        const bool seenByTheOther = !f->tasks.getTasksByExecutionId(executionId).isEmpty();
        invoke(f->currentUser.get(), "logout");
        if (!signIn(1))
            return {};
        const bool back = f->tasks.getTasksByExecutionId(executionId).size() == 1
            && !f->storage.getAnsweredComponent(executionId, 1, 0, 11).isEmpty();
        // Never in sight of the other inspector, whether it comes back or not.
        return {back && !seenByTheOther, toldOf(f->shown), closingRequests(f->server())};
    }

    /** An offered task whose execution holds the inspector's answers, cleared from the list as its page clears it. */
    Outcome afterNewTasksCleared(bool unsent)
    {
        ActivityFixture fixture;
        leaveAnsweredTask(fixture, QStringLiteral("new"), QStringLiteral("drop"), unsent);
        ListPages pages(fixture);
        invoke(&pages.list, "clearUnallocatedTasks");
        bool stays = false;
        for (const TaskItem &task : fixture.tasks->getUnallocatedTasks())
            stays = stays || task.executionId == executionId;
        return {stays, toldOf(fixture.messages()), closingRequests(fixture.server())};
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void noRoadClosesUnsentWork_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("unsent");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("sent");
        for (const Row &row : tableRows()) {
            QTest::newRow(qPrintable(row.road + (row.unsent ? QStringLiteral(", unsent") : QStringLiteral(", none unsent"))))
                << row.road << row.unsent << row.expected.stays << row.expected.told << row.expected.sent;
        }
    }

    void noRoadClosesUnsentWork()
    {
        QFETCH(QString, road);
        QFETCH(bool, unsent);
        QFETCH(bool, stays);
        QFETCH(QStringList, told);
        QFETCH(QStringList, sent);

        Outcome outcome;
        if (road == accountSwitch) {
            outcome = afterAccountSwitch(unsent);
        } else if (road == newTasksCleared) {
            outcome = afterNewTasksCleared(unsent);
        } else {
            const QList<Road> roads = roadsOverTheCard();
            const auto found = std::find_if(roads.cbegin(), roads.cend(), [&road](const Road &each) { return each.name == road; });
            QVERIFY2(found != roads.cend(), qPrintable(road + QStringLiteral(" has no driver")));
            ActivityFixture fixture;
            outcome = found->drive(fixture, unsent);
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(outcome.stays, stays);
        QCOMPARE(outcome.told, told);
        QCOMPARE(outcome.sent, sent);
    }

    /** Each function that removes, completes or asks the gate belongs to a road of the table, and each road's do. */
    void everyRoadThatClosesWorkHasARow()
    {
        QSet<QString> listed;
        QStringList rows;
        for (const Road &road : roadsOverTheCard()) {
            rows << road.name;
            for (const QString &caller : road.callers)
                listed.insert(caller);
        }
        const QMap<QString, QStringList> others = otherRoads();
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            rows << it.key();
            for (const QString &caller : it.value())
                listed.insert(caller);
        }
        const QSet<QString> callers = closingCallers();
        QVERIFY(callers.size() >= 10);
        QCOMPARE(QSet<QString>(callers).subtract(listed), QSet<QString>());
        QCOMPARE(QSet<QString>(listed).subtract(callers), QSet<QString>());

        // And each road has both rows of the table, each row a road.
        QStringList tabled;
        for (const Row &row : tableRows())
            tabled << row.road + (row.unsent ? QStringLiteral(", unsent") : QStringLiteral(", none unsent"));
        for (const QString &road : qAsConst(rows)) {
            QVERIFY2(tabled.contains(road + QStringLiteral(", unsent")), qPrintable(road + QStringLiteral(" has no row")));
            QVERIFY2(tabled.contains(road + QStringLiteral(", none unsent")),
                     qPrintable(road + QStringLiteral(" has no row")));
        }
        for (const Row &row : tableRows())
            QVERIFY2(rows.contains(row.road), qPrintable(row.road + QStringLiteral(" is no road")));
    }
};

TELVARION_TEST(UnsentWorkRoadsTest)

#include "UnsentWorkRoadsTest.moc"
