#pragma once

#include "../interactors/TaskDetailsFixture.h"
#include "EventWait.h"
#include "FakeConnman.h"
#include "LoopbackVksApi.h"
#include "MetaCall.h"
#include "TemporaryHome.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/track/TrackManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/VersionInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/filters/FilterRepository.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/tasks/PlanningInteractor.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/RejectionReasonInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/PlanningViewModel.h"
#include "viewmodels/tasks/SystemModel.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"
#include "viewmodels/tasks/TaskModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <time.h>

/** Runs the test process in one time zone while it lives, so that local days and hours are known. */
struct FixedTimeZone
{
    QByteArray previous = qgetenv("TZ");

    explicit FixedTimeZone(const QByteArray &zone = "Europe/Moscow")
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~FixedTimeZone()
    {
        if (previous.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous);
        tzset();
    }
};

/**
 * The task card and the planning dialog over the real interactors: the REST client against a local
 * server, a migrated database holding the task rows, the connection manager on the private system
 * bus (online unless a test says otherwise) and the message service, whose messages and busy levels
 * are kept in order.
 */
struct TaskCardFixture : TaskDetailsFixture
{
    // Downloads for viewing land in this home's documents folder.
    TemporaryHome home;
    FakeConnman connman{QStringLiteral("online")};
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState{client.repository.get(), &networkManager};
    TaskListInteractor taskLists{tasks.get()};
    FilterRepository filters{client.repository.get(), &facade->database};
    ProgressTasksListInteractor progressLists{client.repository.get(), &filters, tasks.get(), settings(),
                                              geoManager.get()};
    RejectionReasonInteractor rejection{client.repository.get(), tasks.get(), storage(), &paths};
    PlanningInteractor planning{storage(), client.repository.get(), settings()};
    TrackManager trackManager;
    // The state manager is built after it: only its address is kept here.
    TaskProgress progress{storage(), &taskStates};
    TaskStateManager taskStates{tasks.get(), &progress, storage(), &trackManager};
    ExecutionContext context;
    LoopbackVksApi *vksApi = nullptr;
    std::unique_ptr<VKSInteractor> vks = makeVks();
    TaskProgressInteractor progressInteractor{&taskStates, storage(), settings(), &paths, nullptr,
                                              client.repository.get(), &progress, attachments.get(), tasks.get(),
                                              &context, &trackManager, vks.get()};
    InfoConnectionsModel info;
    boost::optional<LatestVersionInfo> latestVersion;
    VersionInteractor version{client.repository.get(), &latestVersion};
    DownloadFilesRepository downloads;
    SystemModel systemModel{&networkState, &version, &info, &downloads, settings(), &paths, geoManager.get()};
    SubtitlesModel subtitles;
    PlanningViewModel planningModel{&planning, &info};
    TaskModel taskModel{&networkState, &taskLists, &progressLists, &rejection, interactor.get(), &progressInteractor,
                        &taskStates, &systemModel, &info, &planningModel, geoManager.get(), vks.get(), &subtitles};
    ExecutionContextInteractor contextInteractor{&context};
    GlobalRouter router;
    TaskProgressViewModel progressModel{&networkState, &progressInteractor, &taskStates, &contextInteractor,
                                        &systemModel, &info, &router};
    TaskDetailsViewModel detailsModel{&networkState, &taskStates, interactor.get(), &progressModel, &taskModel,
                                      &router, &info};
    QStringList events;

    TaskCardFixture()
    {
        QObject::connect(&info, &InfoConnectionsModel::showBusyIndicator, [this] { events << "busy"; });
        QObject::connect(&info, &InfoConnectionsModel::hideBusyIndicator, [this] { events << "idle"; });
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &message, InfoConnectionsModel::MessageType type) {
                             events << QStringLiteral("%1: %2").arg(typeName(type), message);
                         });
    }

    /** The conference session on a loopback library whose connection checks the test answers. */
    std::unique_ptr<VKSInteractor> makeVks()
    {
        VksSessionOptions options;
        options.featuresBusAddress = QStringLiteral("unix:path=/nonexistent/bus");
        options.apiFactory = [this] {
            auto made = std::make_shared<LoopbackVksApi>();
            vksApi = made.get();
            return made;
        };
        return std::make_unique<VKSInteractor>(nullptr, settings(), geoManager.get(), storage(), &networkState,
                                               VksTaskProgressHooks(), client.repository.get(), options);
    }

    static QString typeName(InfoConnectionsModel::MessageType type)
    {
        switch (type) {
        case InfoConnectionsModel::INFO:
            return QStringLiteral("INFO");
        case InfoConnectionsModel::WARNING:
            return QStringLiteral("WARNING");
        default:
            return QStringLiteral("ERROR");
        }
    }

    /** The messages shown so far, without the busy levels. */
    QStringList messages() const
    {
        QStringList shown;
        for (const QString &event : events) {
            if (event != QLatin1String("busy") && event != QLatin1String("idle"))
                shown << event;
        }
        return shown;
    }

    /** Shows and hides of the busy indicator balance. */
    bool busyBalanced() const { return events.count(QStringLiteral("busy")) == events.count(QStringLiteral("idle")); }

    /** The connection manager reports offline, and the client has heard it. */
    bool goOffline()
    {
        connman.setState(QStringLiteral("offline"));
        return QTest::qWaitFor([this] { return !networkState.isNetworkAvailable(); }, EventWait::limitMs);
    }

    /**
     * The card of the stored task shown, its rejection reasons loaded as the cancel page loads them: the server
     * offers the one reason 3 "Болею". True once the page has them.
     */
    bool showCardWithReasons(int executionId)
    {
        const TaskItem task = tasks->getTasksByExecutionId(executionId).value(0);
        if (!MetaCall::invoke(&taskModel, "selectTask", {executionId}).toBool())
            return false;
        taskModel.setCurrentTask(task);
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/rejection_reasons"), 200,
                          R"([{"id":3,"name":"Болею","position":1}])");
        QSignalSpy ready(&taskModel, &TaskModel::reasonPageReady);
        MetaCall::invoke(&taskModel, "getRejectedReasons");
        return ready.wait(EventWait::limitMs);
    }

    /** Stores the task row and waits for nothing: the card reads the cache directly. */
    void store(const TaskItem &task) { QVERIFY(tasks->saveTask(task)); }

    static QJsonObject bodyOf(const TestHttpServer::Request &request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
};

/** A stored task of a list kind, named after its execution. */
inline TaskItem storedTask(int executionId, const QString &type = QStringLiteral("my"))
{
    TaskItem task;
    task.executionId = executionId;
    task.type = type;
    task.name = QStringLiteral("task %1").arg(executionId);
    task.taskType = QStringLiteral("execution");
    return task;
}

/** The content of execution 42 as the server sends it: one chain, one question, one text component. */
inline const char executionReply[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [{"id": 7, "title": "question", "position": 1, "question_components": [
      {"id": 100, "type": "text", "position": 1, "header": "note", "executionId": 42, "questionId": 7,
       "chainId": 40, "stageId": 1}]}]}]
})";

inline qint64 secondsOf(const QDateTime &time)
{
    return time.toSecsSinceEpoch();
}
