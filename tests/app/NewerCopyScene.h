#pragma once

#include "EventWait.h"
#include "RootFixture.h"
#include "ServerHeldExecution.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "storage/database/NewerServerCopies.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"
#include "viewmodels/tasks/TaskModel.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

/** Where the main list and the executed list are asked for. */
inline QString executionsListPath()
{
    return QStringLiteral("/api/v1/actor/executions");
}

/** The server's refusal of the token. */
inline TestHttpServer::Reply refusedToken()
{
    TestHttpServer::Reply refused;
    refused.status = 401;
    refused.body = "{}";
    return refused;
}

/**
 * The program as it is put together, with one own task of the content given, whose newer copy another phone of the
 * account may send: the task's page, its fields and Send, the sign-ins and the lists, as the pages drive them.
 */
struct NewerCopyScene
{
    RootFixture fixture;
    ServerHeldExecution held;
    const int executionId;
    Models *models = fixture.root->models();
    TaskProgressViewModel *screen = models->taskProgressViewModel();
    ComponentsViewModel *page = models->componentsViewModel();
    QStringList told;

    explicit NewerCopyScene(const char *content)
        : held(fixture.server, content)
        , executionId(QJsonDocument::fromJson(content)
                          .object()
                          .value(QStringLiteral("execution"))
                          .toObject()
                          .value(QStringLiteral("id"))
                          .toInt())
    {
        listen();
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                                R"({"filters":[],"global_filters":[]})");
    }

    void listen()
    {
        QObject::connect(models->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
    }

    /** The program ends and starts again on the same data folder. */
    void restart()
    {
        fixture.root.reset();
        fixture.root = std::make_unique<CompositionRoot>();
        models = fixture.root->models();
        screen = models->taskProgressViewModel();
        page = models->componentsViewModel();
        listen();
    }

    /** Signs in with the password, as the sign-in page does. */
    void signIn(int id, const QByteArray &token)
    {
        LoginViewModel *login = models->loginViewModel();
        QSignalSpy signedIn(login, &LoginViewModel::loggedInSuccessful);
        fixture.replySignIn(id, token);
        login->loginUser(QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p"));
        TRY_COMPARE(signedIn.count(), 1);
    }

    /** The own task of the execution listed, and its content taken from the server, as the task's page stores them. */
    bool take(int id, const QString &name)
    {
        TaskItem task;
        task.executionId = id;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        task.name = name;
        if (!fixture.root->taskRepository()->saveTasks({task}))
            return false;
        bool stored = false;
        bool ended = false;
        fixture.root->apiRepository()->getExecution(
            id,
            [&](const ReserveData &data) {
                stored = fixture.root->localStorage()->saveReserveData(data, nullptr, true);
                ended = true;
            },
            [&](const NetworkFailure &) { ended = true; });
        return QTest::qWaitFor([&] { return ended; }, EventWait::limitMs) && stored;
    }

    /** The task taken from the server and opened on its first question, as the task's page does. */
    void open()
    {
        QVERIFY(take(executionId, QStringLiteral("Проверка")));
        screen->loadDataAndBuildChains(executionId, QStringLiteral("my"));
        showQuestion(0);
    }

    void showQuestion(int question)
    {
        screen->setActiveQuestion(0, question);
        page->reloadAll();
    }

    BaseComponentViewModel *field(int componentId)
    {
        for (int i = 0; i < page->componentModelsCount(); ++i) {
            BaseComponentViewModel *shown = page->getComponentModel(i);
            if (shown && shown->componentItem().key.componentId == componentId)
                return shown;
        }
        return nullptr;
    }

    /** Types into the field of the question shown and saves it, as its button does when asked. */
    bool type(int question, int componentId, const QVariant &value, bool save)
    {
        showQuestion(question);
        BaseComponentViewModel *typed = field(componentId);
        if (!typed)
            return false;
        typed->setProperty("answerLiveData", value);
        if (save)
            QMetaObject::invokeMethod(typed, "save");
        return true;
    }

    int answerPosts() const { return fixture.requestCount(QStringLiteral("POST"), held.answersPath()); }
    int contentGets() const { return fixture.requestCount(QStringLiteral("GET"), held.contentPath()); }

    /** The page's Send, until the server took it. */
    bool sendAndTake()
    {
        QSignalSpy sent(screen, &TaskProgressViewModel::sendAnswersIsSuccess);
        screen->sendAnswers();
        if (!QTest::qWaitFor([&] { return sent.count() == 1; }, EventWait::limitMs))
            return false;
        return held.takeLastSend();
    }

    /** The main list pulled down: the server lists the task completed when it took the latest send. */
    void refreshLists()
    {
        TestHttpServer::Reply own;
        own.body = R"({"executions_available":[],"executions_assigned":[]})";
        fixture.server.setNextReply(QStringLiteral("POST"), executionsListPath(), own);
        fixture.server.setReply(QStringLiteral("POST"), executionsListPath(), 200, held.completedList());
        const int asked = fixture.requestCount(QStringLiteral("POST"), executionsListPath());
        models->taskListModel()->refreshTasks();
        TRY_VERIFY(fixture.requestCount(QStringLiteral("POST"), executionsListPath()) >= asked + 2);
    }

    /** Whether the lists learned the server holds the task newer than the content the phone took. */
    bool learnedNewer() const
    {
        const int id = executionId;
        return QTest::qWaitFor(
            [id] { return NewerServerCopies::standingOf(id).kind == NewerServerCopies::Standing::Kind::Reloadable; },
            EventWait::limitMs);
    }

    /** The task opened again from the list, on its first question. */
    void reopen()
    {
        screen->leaveExecution();
        screen->loadDataAndBuildChains(executionId, QStringLiteral("my"));
        showQuestion(0);
    }

    /** The task's row as stored selected and its details page loaded, as the list's row shows it; null where not. */
    TaskDetailsViewModel *detailsPage()
    {
        const QList<TaskItem> rows = fixture.root->taskRepository()->getTasksByExecutionId(executionId);
        TaskModel *tasks = models->taskModel();
        if (rows.isEmpty() || !tasks->selectTask(executionId))
            return nullptr;
        tasks->setCurrentTask(rows.first());
        TaskDetailsViewModel *details = models->taskDetailsViewModel();
        QSignalSpy ready(details, &TaskDetailsViewModel::readyToLoad);
        details->loadTaskFromTaskModel();
        if (!QTest::qWaitFor([&] { return ready.count() >= 1; }, EventWait::limitMs))
            return nullptr;
        return details;
    }

    /**
     * The task opened again as its list's row does: the row as stored selected, its details page loaded, and its
     * Execute pressed until the task's page opens; then its first question shown. False where a step did not hold.
     */
    bool reopenFromDetails()
    {
        screen->leaveExecution();
        TaskDetailsViewModel *details = detailsPage();
        if (!details)
            return false;
        QSignalSpy pushed(models->globalRouter(), &GlobalRouter::push);
        details->onClickedExecuteButton();
        if (!QTest::qWaitFor([&] { return pushed.count() >= 1; }, EventWait::limitMs))
            return false;
        showQuestion(0);
        return true;
    }

    /** The last body the server took for the execution. */
    QJsonObject lastSent() const
    {
        const QList<TestHttpServer::Request> sends = fixture.server.requests(QStringLiteral("POST"), held.answersPath());
        return sends.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sends.last().body).object();
    }
};
