#include "ExecutionScreenFixture.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "InfoEvents.h"
#include "AnswersBodyJson.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "model/convert/VaskReserveDataConversion.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "storage/database/DatabaseManager.h"

#include <QJsonDocument>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPost = QStringLiteral("POST");
const QByteArray kAccepted = "{\"success\":true}";

QString answersPath(int executionId)
{
    return QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
}

QList<int> readyIds(LocalStorage *storage)
{
    QList<int> ids;
    for (const ExecutionData &execution : storage->getExecutionsReadyToSend())
        ids.append(execution.id);
    return ids;
}

QList<int> intArguments(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}

} // namespace

/** The execution screen with a queue to send: own tasks stored, answered and marked ready to send. */
struct SendingFixture : ExecutionScreenFixture
{
    /** A task of executionId answered "answer of <id>" in component 11 and left ready to send. */
    void storeReady(int executionId, const QString &source = QStringLiteral("OUR_TASKS"),
                    const ReserveData &content = ReserveData())
    {
        storage()->saveReserveData(content.execution ? content : ExecutionFixture::twoChains(executionId));
        TaskItem task;
        task.executionId = executionId;
        task.taskSource = source;
        task.type = QStringLiteral("my");
        tasks->saveTask(task);
        stateManager.addTask(executionId, 0);
        model.loadDataAndBuildChains(executionId, QStringLiteral("my"));
        storage()->saveAnswer(ComponentIdItem(11, 1, 0, 101, executionId),
                              QSharedPointer<StringAnswer>::create(answerOf(executionId), ValidationItem()));
        sender.updateExecutionState(executionId, true);
    }

    /**
     * A form of an event step of activity type 3, appeal "ap", received and opened once, then left ready to send;
     * gives its local execution id.
     */
    int storeReadyActivity()
    {
        QFile file(QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../model/data/vask_reply.json")));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        ServerVaskReserveData reply = ServerVaskReserveData::fromJson(QJsonDocument::fromJson(file.readAll()).object());
        // A form of the appeal's event step "t1".
        reply.type = QStringLiteral("document");
        reply.guid = QStringLiteral("t1@@form");
        const ServerEventTaskData step(QStringLiteral("t1"), QStringLiteral("k-t1"), 100, boost::none,
                                       QStringLiteral("e1"), boost::none, boost::none, QStringLiteral("Step"),
                                       QStringLiteral("form"), boost::none, false, false, false);
        ServerActivityEventsData steps(
            ServerSubserviceProcessData(QStringLiteral("s"), QStringLiteral("sg"), QStringLiteral("p"),
                                        QStringLiteral("ap"), {}, {step}),
            ServerEventData());
        facade->database.taskDao()->saveActivityEvents(3, QStringLiteral("ap"), steps);
        ServerVaskEventTasksData event;
        event.activeTaskId = QStringLiteral("t1");
        storage()->saveEventTaskRows(event);

        const int executionId = storage()->localExecutionId(reply.guid, reply.standardEntityId);
        storage()->saveVaskReserveDataList({makeVaskReserveDataByGuid(reply, executionId)});
        TaskItem task = toTaskItem(makeVaskTaskData(reply, VaskTaskEntryForm::EventStep));
        task.executionId = executionId;
        tasks->saveTask(task);
        model.loadVaskDataAndBuildChains(executionId, reply.guid, QStringLiteral("my"), reply.standardEntityId);
        sender.updateExecutionState(executionId, true);
        activityChains = withoutQuestionUuids(QJsonObject::fromVariantMap(progress.answeredChains().toVariantMap()))
                             .value(QStringLiteral("question_chains"));
        return executionId;
    }

    /** The answered chains of the activity as its screen would send them. */
    QJsonValue activityChains;

    static QString answerOf(int executionId) { return QStringLiteral("answer of %1").arg(executionId); }

    /** The bodies the server received on a path. */
    QList<QByteArray> bodiesTo(const QString &path) const
    {
        QList<QByteArray> bodies;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path == path)
                bodies.append(request.body);
        }
        return bodies;
    }

    void accept(int executionId, int delayMs = 0)
    {
        TestHttpServer::Reply reply;
        reply.status = 200;
        reply.body = kAccepted;
        reply.delayMs = delayMs;
        server().setReply(kPost, answersPath(executionId), reply);
    }

    /**
     * A photo of component 110 of execution 5 in its media folder, stored as not yet uploaded, which the
     * server takes after the delay.
     */
    QString addPhoto(int delayMs = 0)
    {
        TestHttpServer::Reply upload;
        upload.status = 200;
        upload.body = "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}";
        upload.delayMs = delayMs;
        server().setReply(kPost, QStringLiteral("/api/v1/executions/5/images"), upload);
        const QString path = writeFile(sender.newPhotoFilePath(ComponentIdItem(110, 1, 0, 10, 5)),
                                       MediaFiles::jpegWithExif());
        AttachmentItem row;
        row.fileUrl = path;
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = 5;
        row.componentId = 110;
        storage()->addFileAttachment(row);
        return path;
    }
};

class AnswerSendingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void onlineSendUploadsTheFilesThenTheAnswersAndCleansUp()
    {
        SendingFixture fixture;
        fixture.openOwnTask();
        const QString photo = fixture.addPhoto();
        fixture.accept(5);
        fixture.sender.updateExecutionState(5, true);
        fixture.contextInteractor.chainManagerStack().append(ComponentPath());

        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(sent.first().at(0).toInt(), int(TaskProgressViewModel::OTHER_TASKS));

        const QList<TestHttpServer::Request> requests = fixture.server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, QStringLiteral("/api/v1/executions/5/images"));
        QCOMPARE(requests.at(1).path, answersPath(5));
        QVERIFY(fixture.parts.events.contains(messageOf(InfoConnectionsModel::INFO, "Данные успешно отправлены")));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(!QFileInfo::exists(photo));
        QVERIFY(fixture.contextInteractor.chainManagerStack().isEmpty());
    }

    void offlineSendKeepsTheExecutionReadyToSend()
    {
        FakeConnman connman(QStringLiteral("offline"));
        SendingFixture fixture;
        fixture.openOwnTask();
        QVERIFY(!fixture.parts.networkState.isNetworkAvailable());
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QCOMPARE(fixture.parts.events,
                 QStringList{messageOf(InfoConnectionsModel::WARNING,
                                         "Нет доступа к интернету. Данные сохранены на вашем устройстве и отправятся "
                                         "на сервер сразу же после появления доступа.")});
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.server().requestCount(), 0);
    }

    void aTimedOutSendKeepsTheExecutionReadyToSend()
    {
        SendingFixture fixture;
        fixture.openOwnTask();
        fixture.client.transport.manager.setReplyTimeoutMs(200);
        fixture.accept(5, 1500);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QTRY_COMPARE_WITH_TIMEOUT(fixture.errors().size(), 1, 5000);
        QVERIFY(fixture.errors().first().contains(QStringLiteral("Таймаут")));
        QVERIFY(fixture.errors().first().contains(QStringLiteral("Данные сохранены на вашем устройстве")));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
    }

    void backupsNeedAnOpenExecution()
    {
        SendingFixture fixture;
        MetaCall::invoke(&fixture.model, "sendBackups");
        QCOMPARE(fixture.errors(), QStringList{messageOf(InfoConnectionsModel::ERROR, "Отсутствует активное задание")});
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QCOMPARE(fixture.errors().last(),
                 messageOf(InfoConnectionsModel::ERROR,
                             "Возникла ошибка при отправке задачи на сервер: Отсутствует активное задание"));
        QCOMPARE(fixture.server().requestCount(), 0);
    }

    void theQueueSendsEachReadyExecutionOnceAndLeavesTheOpenOneAlone()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        const int activity = fixture.storeReadyActivity();
        QVERIFY(activity < -1); // a local number
        fixture.openOwnTask();
        fixture.accept(6, 300);
        const QString activityPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
        TestHttpServer::Reply accepted;
        accepted.status = 200;
        accepted.body = "{}";
        accepted.delayMs = 300;
        fixture.server().setReply(QStringLiteral("PUT"), activityPath, accepted);
        const QList<ChainProgressItem> chains = fixture.context.chains();
        QSignalSpy counts(&fixture.model, &TaskProgressViewModel::executionsToSendChanged);
        QSignalSpy shown(&fixture.model, &TaskProgressViewModel::showBackgroundSendNotify);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);

        emit fixture.model.restartBackgroundSending();
        // Meanwhile the inspector answers on screen, and the network comes back once more.
        QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("typed meanwhile")));
        emit fixture.model.restartBackgroundSending();
        QTRY_COMPARE_WITH_TIMEOUT(hidden.count(), 1, 5000);
        QTest::qWait(400);

        QCOMPARE(intArguments(counts), (QList<int>{2, 1, 0}));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(hidden.count(), 1);
        const QList<QByteArray> own = fixture.bodiesTo(answersPath(6));
        QCOMPARE(own.size(), 1);
        QVERIFY(own.first().contains(SendingFixture::answerOf(6).toUtf8()));
        const QList<QByteArray> steps = fixture.bodiesTo(activityPath);
        QCOMPARE(steps.size(), 1);
        QVERIFY(!fixture.activityChains.toArray().isEmpty());
        QCOMPARE(withoutQuestionUuids(QJsonDocument::fromJson(steps.first()).object()).value("question_chains"),
                 fixture.activityChains);
        for (const QByteArray &body : own + steps)
            QVERIFY(!body.contains("typed meanwhile"));
        for (int executionId : {6, activity})
            QCOMPARE(fixture.tasks->getTasksByExecutionId(executionId).first().type, QStringLiteral("executed"));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(fixture.errors().isEmpty());

        int loaded = 0;
        QVERIFY(fixture.progress.currentExecutionId(loaded));
        QCOMPARE(loaded, 5);
        QCOMPARE(fixture.context.chains(), chains);
        QCOMPARE(fixture.context.executionId(), boost::optional<int>(5));
        const AnsweredExecutionData stored = fixture.storage()->getExecutionAnswers(5);
        const auto typed = std::find_if(stored.components.cbegin(), stored.components.cend(),
                                        [](const AnsweredComponentData &row) { return row.id == 110; });
        QVERIFY(typed != stored.components.cend());
        QCOMPARE(typed->stringAnswer, QStringLiteral("typed meanwhile"));
    }

    void aQueuedExecutionWithoutAnswersOrAddressIsNeverSent_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withComponents");
        // A notice's stored task holds no notice key, so the queue cannot address it.
        QTest::newRow("notice") << QStringLiteral("NOTICES") << true;
        QTest::newRow("no answers") << QStringLiteral("OUR_TASKS") << false;
    }

    void aQueuedExecutionWithoutAnswersOrAddressIsNeverSent()
    {
        QFETCH(QString, source);
        QFETCH(bool, withComponents);
        ReserveData content = ExecutionFixture::twoChains(6);
        if (!withComponents)
            content.components.clear();
        SendingFixture fixture;
        fixture.storeReady(6, source, content);
        fixture.accept(6);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        QTRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.errors(),
                 QStringList{messageOf(InfoConnectionsModel::ERROR,
                                         "Произошла ошибка фоновой передачи данных. Нажмите кнопку \"Отправить\" "
                                         "еще раз из экрана выполнения задания")});
    }

    void theExecutionOnScreenStaysReadyAndKeepsItsFiles()
    {
        SendingFixture fixture;
        fixture.openOwnTask();
        const QString photo = fixture.addPhoto();
        fixture.accept(5);
        fixture.sender.updateExecutionState(5, true);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        QTRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QVERIFY(QFileInfo::exists(photo));
    }

    void aBusyUploadGroupCostsTheQueueNoAttempt()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        fixture.openOwnTask();
        fixture.addPhoto(500);
        fixture.accept(5);
        fixture.accept(6);

        // The inspector's own send holds the upload group when the queue starts.
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        QTRY_COMPARE_WITH_TIMEOUT(hidden.count(), 1, 5000);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(fixture.errors().isEmpty());
    }

    void goingOfflineStopsTheQueueAndComingBackOnlineRunsItAgain()
    {
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        fixture.storeReady(6);
        fixture.storeReady(7);
        fixture.accept(6, 1000);
        fixture.accept(7);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        connman.setState(QStringLiteral("offline"));
        QTRY_COMPARE_WITH_TIMEOUT(hidden.count(), 1, 5000);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 0);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{7});

        connman.setState(QStringLiteral("online"));
        QTRY_COMPARE_WITH_TIMEOUT(hidden.count(), 2, 5000);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 1);
        // 7 is the execution open on screen: sent, it stays ready for the answers still to come.
        QCOMPARE(readyIds(fixture.storage()), QList<int>{7});
    }

    void noQueueStartsDuringACallOrOffline()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        QSignalSpy counts(&fixture.model, &TaskProgressViewModel::executionsToSendChanged);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        fixture.model.setIsCallActive(true);
        emit fixture.model.restartBackgroundSending();
        QTest::qWait(100);
        QCOMPARE(counts.count(), 0);
        QCOMPARE(hidden.count(), 0);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
    }

    void aReadyTaskIsSentAfterARestart()
    {
        std::unique_ptr<SendingFixture> before = std::make_unique<SendingFixture>();
        before->storeReady(6);
        const QString databasePath = DatabaseManager::databasePath();
        QVERIFY(QFileInfo::exists(databasePath));

        // Storage, services and view models built again over the same files, as at a new start.
        before->facade = std::make_unique<ExecutionFixture::Facade>();
        before->tasks = std::make_unique<TaskRepository>(&before->facade->database);
        before->attachments = std::make_unique<ComponentAttachmentRepository>(
            before->client.repository.get(), before->storage(), &before->paths, before->positions.get());
        TrackManager trackManager;
        TaskStateManager stateManager{before->tasks.get(), nullptr, before->storage(), &trackManager};
        TaskProgress progress{before->storage(), &stateManager};
        stateManager.setProgress(&progress);
        ExecutionContext context;
        ExecutionContextInteractor contextInteractor{&context};
        TrackRecordingState recording{before->storage(), before->settings()};
        TaskProgressInteractor sender{&stateManager, before->storage(), before->settings(), &before->paths,
                                      &recording, before->client.repository.get(), &progress,
                                      before->attachments.get(), before->tasks.get(), &context, &trackManager,
                                      nullptr};
        TaskProgressViewModel model{&before->parts.networkState, &sender, &stateManager, &contextInteractor,
                                    before->parts.systemModel.get(), &before->parts.info, &before->router};
        before->accept(6);
        QSignalSpy hidden(&model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit model.restartBackgroundSending();
        QTRY_COMPARE(hidden.count(), 1);
        const QList<QByteArray> bodies = before->bodiesTo(answersPath(6));
        QCOMPARE(bodies.size(), 1);
        QVERIFY(bodies.first().contains(SendingFixture::answerOf(6).toUtf8()));
        QVERIFY(before->storage()->getExecutionsReadyToSend().isEmpty());
    }
};

TELVARION_TEST(AnswerSendingTest)

#include "AnswerSendingTest.moc"
