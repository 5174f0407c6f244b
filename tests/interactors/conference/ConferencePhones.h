#pragma once

#include "EventWait.h"
#include "RequireWritten.h"
#include "../ProgressContentFixture.h"
#include "ConferenceFixture.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "engine/answers/choice/SingleChoiceAnswer.h"
#include "device/track/TrackManager.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "model/tasks/TaskItem.h"
#include "storage/repositories/TaskRepository.h"
#include "viewmodels/conference/VKSModel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <memory>

/**
 * Two phones in the conference of execution 5 over the loopback library, each with its own settings and
 * database, and, when asked, the conference page's model.
 */
namespace ConferencePhones {

using namespace ConferenceFixture;

/** When the phones answer: later than anything the fixture stores. */
constexpr qint64 T = 1797000100;
const QString Uuid = QStringLiteral("W");
const ComponentIdItem Choice(1, 1, 0, 10, 5);

/** Question 10 of execution 5: the required single choice 1 ("Вода" 1, "водопровод" 2, "Газ" 3) and a required text. */
inline ReserveData content()
{
    using ProgressContentFixture::component;
    ReserveData reserve = ProgressContentFixture::content({component(1, 10, ComponentType::ListSingleChoice, 0, true),
                                                            component(2, 10, ComponentType::InputString, 1, true)});
    reserve.entities << EntityData(1, 1, 5, QStringLiteral("water"));
    reserve.entityValues << EntityValueData(1, 1, 1, 5, QStringLiteral("Вода"), QString(), 1, false)
                         << EntityValueData(2, 1, 1, 5, QStringLiteral("водопровод"), QString(), 2, false)
                         << EntityValueData(3, 1, 1, 5, QStringLiteral("Газ"), QString(), 3, false);
    return reserve;
}

/**
 * One phone in the conference of execution 5: its own settings, library and database, with the execution's
 * use cases wired to its session as the composition root wires them. The process has one database
 * connection: the phone switches it to its own file whenever it is called, by the test or by the library.
 */
struct Phone
{
    std::unique_ptr<QTemporaryDir> ownDataDir;
    /** The folder of its database: its own, or the one an earlier run of the phone left. */
    QString dataPath;
    TemporarySettings settings;
    QTemporaryDir cellDir;
    std::unique_ptr<DatabaseManager> database;
    std::unique_ptr<StateDataRepository> stateData;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<TaskRepository> tasks;
    TrackManager trackManager;
    std::unique_ptr<TaskStateManager> stateManager;
    std::unique_ptr<TaskProgress> progress;
    ExecutionContext context;
    std::unique_ptr<GeoManager> geo;
    LoopbackVksApi *api = nullptr;
    std::unique_ptr<VKSInteractor> session;
    std::unique_ptr<TaskProgressInteractor> operations;
    int connected = 0;
    int restarted = 0;
    /** The clock the channel stamps its messages by ("t", in ms); 0 for this machine's. */
    qint64 clockMs = 0;
    // The conference page, when asked for (withPage).
    InfoConnectionsModel info;
    GlobalRouter router;
    std::unique_ptr<TaskListInteractor> taskList;
    std::unique_ptr<VKSModel> page;
    /** What the page showed the user, in order. */
    QStringList told;
    /** Calls the page connected, and the admission forms it showed. */
    int pageCalls = 0;
    int accessForms = 0;

    /**
     * With an earlier run's data folder, the phone starts again on what that run left (after a kill): nothing
     * is stored anew.
     */
    Phone(Environment &environment, const AgentData &agent, const QString &earlierDataPath = QString())
    {
        if (earlierDataPath.isEmpty()) {
            ownDataDir = std::make_unique<QTemporaryDir>();
            dataPath = ownDataDir->path();
        } else {
            dataPath = earlierDataPath;
        }
        activate();
        database = std::make_unique<DatabaseManager>();
        stateData = std::make_unique<StateDataRepository>(database.get());
        storage = std::make_unique<LocalStorage>(database.get(), stateData.get());
        tasks = std::make_unique<TaskRepository>(database.get());
        stateManager = std::make_unique<TaskStateManager>(tasks.get(), nullptr, storage.get(), &trackManager);
        progress = std::make_unique<TaskProgress>(storage.get(), stateManager.get());
        REQUIRE_WRITTEN(settings.store->setAgent(agent));
        GeoManagerOptions geoOptions;
        geoOptions.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
        geoOptions.cellDataDir = cellDir.path();
        geo = std::make_unique<GeoManager>(settings.store.get(), nullptr, geoOptions);

        VksSessionOptions options = fastOptions();
        // A lost frame comes again soon: the test waits for it, not for a minute.
        options.channel.resendPeriodMs = 300;
        options.channel.currentTimeMs = [this] { return clockMs != 0 ? clockMs : QDateTime::currentMSecsSinceEpoch(); };
        options.apiFactory = [this] {
            auto made = std::make_shared<LoopbackVksApi>();
            made->beforeCallback = [this] { activate(); };
            api = made.get();
            return made;
        };
        VksTaskProgressHooks hooks;
        hooks.followStoredAnswers = [this](const QList<ComponentIdItem> &written,
                                           const QList<AnsweredComponentData> &before) {
            operations->followAnswersStoredElsewhere(written, before);
        };
        session = std::make_unique<VKSInteractor>(nullptr, settings.store.get(), geo.get(), storage.get(),
                                                  &environment.networkState, hooks, environment.rest.repository.get(),
                                                  options);
        operations = std::make_unique<TaskProgressInteractor>(
            stateManager.get(), storage.get(), settings.store.get(), nullptr, nullptr,
            environment.rest.repository.get(), progress.get(), nullptr, tasks.get(), &context, &trackManager,
            session.get());

        if (earlierDataPath.isEmpty()) {
            QVERIFY(storage->saveReserveData(content()));
            REQUIRE_WRITTEN(progress->buildFirstAnsweredChains(5));
            // The server gives the answer its uuid: both phones know it by the same one.
            QList<AnsweredComponentData> rows = storage->getAnsweredComponent(5, 1, 0, 1);
            QVERIFY(!rows.isEmpty());
            rows.last().uuid = Uuid;
            QVERIFY(storage->saveAnsweredComponents({rows.last()}));
        } else {
            // The card opens the execution again from what is stored.
            REQUIRE_WRITTEN(progress->buildFirstAnsweredChains(5));
        }
        progress->loadQuestionComponents(5, 1, 10, 0, true);
    }

    /**
     * The conference page over the session, with task 5 cached for its room 57 as the task list keeps it: a
     * call is then started as the page starts it (call), and what the page tells is kept in told.
     */
    void withPage()
    {
        activate();
        TaskItem task;
        task.executionId = 5;
        task.type = QStringLiteral("my");
        task.mediaServerUrl = MediaServer;
        task.roomId = 57;
        task.roomName = QStringLiteral("Проверка");
        task.roomPin = 123;
        QVERIFY(tasks->saveTask(task));
        // Opened as an own task, as its card opens it: the Send posts its answers.
        context.setTaskSource(QStringLiteral("OUR_TASKS"));
        context.setExecutionId(5);
        taskList = std::make_unique<TaskListInteractor>(tasks.get());
        page = std::make_unique<VKSModel>(taskList.get(), session.get(), &info, nullptr, settings.store.get(),
                                          &router);
        QObject::connect(&info, &InfoConnectionsModel::showVksMessage,
                         [this](const QString &message) { told << message; });
        QObject::connect(&info, &InfoConnectionsModel::showMessage, [this](const QString &message) { told << message; });
        QObject::connect(&router, &GlobalRouter::push, [this](const QString &) { ++pageCalls; });
        QObject::connect(page.get(), &VKSModel::displayAccessSessionForm, [this] { ++accessForms; });
    }

    /**
     * The task's conference as its card opens it: the page starts the call, then the execution's state is
     * published for it.
     */
    void call()
    {
        activate();
        operations->processStartVks(5);
        operations->changedExecutionState();
    }

    /** The value the loaded execution holds for the choice: what the components list shows. */
    QVector<QVariant> shown()
    {
        activate();
        for (const AnsweredComponentData &row : progress->questionComponents()) {
            if (row.id == Choice.componentId)
                return row.listAnswer;
        }
        return {QStringLiteral("not shown")};
    }

    ~Phone()
    {
        activate();
        // The page goes before the session it holds.
        page.reset();
    }

    void activate()
    {
        qputenv("XDG_DATA_HOME", dataPath.toUtf8());
        if (database)
            DatabaseManager::openDatabase();
    }

    /** The task's conference in room 57; the user was admitted before. */
    void start(const QString &room = QStringLiteral("57"), int executionId = 5)
    {
        activate();
        emit session->processStartVks(executionId);
        session->startVKS(MediaServer, room, QStringLiteral("Проверка"), QStringLiteral("123"),
                          [this](bool again) { again ? ++restarted : ++connected; }, [](const QString &) {}, 640, 480);
    }

    /** Stores the choice made in the given second and tells the conference, as the page's save does. */
    void choose(const QVector<QVariant> &value, qint64 endTime)
    {
        activate();
        AnsweredComponentData row = stored();
        row.listAnswer = value;
        row.endTime = endTime;
        QVERIFY(storage->saveAnsweredComponents({row}));
        operations->notifyVksAnswerChanged(Choice, value.toList());
    }

    /** Saves the choice as the page's save button does: through the use case, then tells the conference. */
    void save(const QVector<QVariant> &value)
    {
        activate();
        const QSharedPointer<Answer> answer(new SingleChoiceAnswer(value.toList(), {}, {}));
        QVERIFY(operations->saveAnswerAndRebuild(Choice, answer));
        operations->notifyVksAnswerChanged(Choice, value.toList());
    }

    AnsweredComponentData stored()
    {
        activate();
        return storage->getAnsweredComponentByUuid(Uuid).value_or(AnsweredComponentData());
    }
    QVector<QVariant> value() { return stored().listAnswer; }

    /** The library loses every data frame, as a network gone; or delivers them again. */
    void loseFrames(bool lose)
    {
        api->dropBlock = lose ? [](const QByteArray &block) { return block.startsWith(char(0x01)); }
                              : std::function<bool(const QByteArray &)>();
    }

    int pending() const { return session->parser()->pendingCount(); }
    int held()
    {
        activate();
        return session->parser()->heldAnswerCount();
    }

    /**
     * Sends the execution's answers as the Send does, to the loopback server; the choice's entry of the body the
     * server received ("none" when nothing came).
     */
    QJsonValue sendToServer(Environment &environment)
    {
        activate();
        const QString path = QStringLiteral("/api/v1/executions/5/answers");
        environment.rest.transport.server.setReply(QStringLiteral("POST"), path, 200, R"({"success":true})");
        const auto posted = [&environment, &path] {
            int count = 0;
            for (const auto &request : environment.rest.transport.server.requests())
                count += request.method == QLatin1String("POST") && request.path == path ? 1 : 0;
            return count;
        };
        const int before = posted();
        bool done = false;
        operations->sendAnswers(5, [&done](bool) { done = true; }, [&done](const NetworkFailure &failure) {
            qWarning().noquote() << "not sent:" << failure.text;
            done = true;
        });
        if (!QTest::qWaitFor([&done] { return done; }, EventWait::limitMs) || posted() == before)
            return QStringLiteral("none");
        QJsonObject body;
        for (const auto &request : environment.rest.transport.server.requests()) {
            if (request.method == QLatin1String("POST") && request.path == path)
                body = QJsonDocument::fromJson(request.body).object();
        }
        for (const QJsonValue &chain : body.value(QStringLiteral("question_chains")).toArray()) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &entry :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    if (entry.toObject().value(QStringLiteral("id")).toInt() == Choice.componentId)
                        return entry.toObject().value(QStringLiteral("answer"));
                }
            }
        }
        return QStringLiteral("no entry");
    }
};

/** The inspector and the control person connected in room 57, the control person admitted. */
struct Conference
{
    Environment environment;
    Phone inspector{environment, ConferenceFixture::inspector()};
    Phone control{environment, controlPerson()};

    bool connect()
    {
        inspector.start();
        control.start();
        if (!QTest::qWaitFor([this] { return inspector.connected == 1 && control.connected == 1; }, EventWait::limitMs))
            return false;
        inspector.session->setInspectorAllowedToEnter(true);
        control.session->setInspectorAllowedToEnter(true);
        // The control person's request to enter has come and been acknowledged: the channel carries both ways.
        return QTest::qWaitFor([this] { return settled(); }, EventWait::limitMs);
    }

    /** Every message of both phones was acknowledged by the other. */
    bool settled() const { return inspector.pending() == 0 && control.pending() == 0; }

    /** Both phones hold this value; false when they do not once every message has been handled. */
    bool bothHold(const QVector<QVariant> &value)
    {
        if (!QTest::qWaitFor([this] { return settled(); }, EventWait::limitMs))
            return false;
        return inspector.value() == value && control.value() == value;
    }

    /** Both phones start from the same choice, made in an earlier second. */
    void agreeOn(const QVector<QVariant> &value, qint64 endTime)
    {
        for (Phone *phone : {&inspector, &control}) {
            phone->activate();
            AnsweredComponentData row = phone->stored();
            row.listAnswer = value;
            row.endTime = endTime;
            QVERIFY(phone->storage->saveAnsweredComponents({row}));
        }
    }
};

} // namespace ConferencePhones
