#include "AccountPage.h"
#include "EventWait.h"
#include "RequireWritten.h"
#include "SendingFixture.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "InfoEvents.h"
#include "AnswersBodyJson.h"
#include "MediaFiles.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "RefusedInserts.h"
#include "TestRegistry.h"

#include "common/pages/StartScreenProvider.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/LoginInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "model/account/AgentDataHeader.h"
#include "model/convert/VaskReserveDataConversion.h"
#include "network/DownloadFilesRepository.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/DatabaseManager.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/progress/BackgroundSendingQueue.h"
#include "viewmodels/conference/VKSModel.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "LoopbackVksApi.h"
#include "../interactors/conference/ConferenceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString kQueueError = BackgroundSendingQueue::refusedText();

QList<int> readyIds(LocalStorage *storage)
{
    QList<int> ids;
    for (const ExecutionData &execution : storage->getExecutionsReadyToSend())
        ids.append(execution.id);
    return ids;
}

/** The server's acceptance of answers, held until the test lets it go. */
TestHttpServer::Reply heldAcceptance()
{
    TestHttpServer::Reply reply;
    reply.status = 200;
    reply.body = kAccepted;
    reply.held = true;
    return reply;
}

/** What the queue tells of an execution it sent, by the execution's name. */
QString queuedSentText(SendingFixture &fixture, int executionId)
{
    return QStringLiteral("Отложенное задание %1 успешно отправлено").arg(fixture.sender.storedExecutionName(executionId));
}

QList<int> intArguments(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}

} // namespace

/** Another inspector's sign-in through the identity provider, on the fixture's settings and database. */
struct ExternalSignIn
{
    static constexpr const char *token = "TOKEN-OF-B-93d0";

    StartScreenProvider startScreen;
    LoginInteractor login;
    int signedIn = 0;
    QStringList failures;

    explicit ExternalSignIn(SendingFixture &screen)
        : login(screen.client.repository.get(), screen.settings(), screen.storage(), &screen.paths, &startScreen,
                screen.geoManager.get())
    {
    }

    /** Starts it; the server gives the sign-in values at once and holds the profile until released. */
    void beginWithTheProfileHeld(SendingFixture &screen)
    {
        screen.server().setReply(kPost, QStringLiteral("/omniauth/sier/callback"), 200, "{}",
                                 {{"access-token", token}, {"client", "CB"}, {"uid", "uB"}});
        TestHttpServer::Reply held;
        held.body = R"({"id":2,"email":"b@example.org","account_type":"inspector","screens":[]})";
        held.held = true;
        screen.server().setReply(QStringLiteral("GET"), profilePath(), held);
        login.loginSier({}, {}, QJsonObject{{"esia_oid", 5}}, {}, [this] { ++signedIn; },
                        [this](const QString &message) { failures << message; });
    }

    static QString profilePath() { return QStringLiteral("/api/v1/actor/profile"); }
};

/** The files of the settings folder that hold the given bytes, as a program started now reads them. */
QStringList settingsFilesHolding(SettingsStore *settings, const QByteArray &bytes)
{
    QStringList holding;
    const QDir folder = QFileInfo(settings->userFilePath()).absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            holding << name;
    }
    return holding;
}

/** Refuses, as a full disk does, to record the server's id 900 of an uploaded file while it lives. */
class RefusedUploadRecords
{
public:
    RefusedUploadRecords()
    {
        QSqlQuery query;
        m_active = query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_upload_records BEFORE UPDATE ON "
                                             "fileattachmentdata WHEN NEW.serverId = 900 BEGIN SELECT "
                                             "RAISE(ABORT, 'database or disk is full'); END"));
    }
    ~RefusedUploadRecords()
    {
        if (m_active)
            QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse_upload_records"));
    }
    RefusedUploadRecords(const RefusedUploadRecords &) = delete;
    RefusedUploadRecords &operator=(const RefusedUploadRecords &) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};

/** The execution screen with its components list of the program's own kinds beside its Send button. */
struct RecordingScreen : SendingFixture
{
    ComponentsViewModel components{&sender,      &stateManager, nullptr, nullptr, &contextInteractor, nullptr,
                                   &parts.info, nullptr,       &router, geoManager.get()};

    RecordingScreen() { addComponentViewModelMakers(components.factory()); }

    /** Own task 5 with a track, 13, beside text component 11, answered and open on its first chain. */
    BaseComponentViewModel *openWithTrack()
    {
        ReserveData content = ExecutionFixture::twoChains(5);
        content.components.append(ExecutionFixture::component(13, ComponentType::WriteTrack, 1, 101, 3));
        openOwnTask(content);
        if (!storage()->saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                   QSharedPointer<StringAnswer>::create(answerOf(5), ValidationItem())))
            return nullptr;
        context.setPosition(0, 0);
        components.reloadAll();
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            if (components.getComponentModel(i)->componentItem().key.componentId == 13)
                return components.getComponentModel(i);
        }
        return nullptr;
    }

    /** A position as the device reports it. */
    void move(double latitude, double longitude) { sender.onCoordinateChanged({latitude, longitude}, 4.5); }

    /** The latitudes of the track as a body sends it. */
    static QList<double> sentLatitudes(const QByteArray &body)
    {
        QList<double> latitudes;
        const QJsonArray location = sentAnswer(body, 13).toObject().value(QStringLiteral("location")).toArray();
        for (const QJsonValue &point : location)
            latitudes.append(point.toArray().at(0).toDouble());
        return latitudes;
    }
};

/** 6 and 7 stored ready once the connection manager has answered: its first answer starts a run of its own. */
static bool storeSixAndSevenOnceOnline(SendingFixture &fixture)
{
    if (!QTest::qWaitFor([&] { return fixture.parts.networkState.networkManager()->valid(); }, EventWait::limitMs))
        return false;
    fixture.storeReady(6);
    fixture.storeReady(7);
    return true;
}

class AnswerSendingTest : public QObject
{
    Q_OBJECT

    enum Sequence { PressDuringStep, TwoPressesDuringStep, PressThenAnotherTask, PressBeforeAnUpload, QueueDuringScreenSend };

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void onlineSendUploadsTheFilesThenTheAnswersAndCleansUp()
    {
        SendingFixture fixture;
        const QString photo = fixture.openReadyOwnTaskWithPhoto();
        fixture.contextInteractor.chainManagerStack().append(ComponentPath());

        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(sent.first().at(0).toInt(), int(TaskProgressViewModel::OTHER_TASKS));

        // The files, then the ask for the task's completion, then the answers.
        const QList<TestHttpServer::Request> requests = fixture.server().requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).path, QStringLiteral("/api/v1/executions/5/images"));
        QCOMPARE(requests.at(1).method, QStringLiteral("GET"));
        QCOMPARE(requests.at(1).path, QStringLiteral("/api/v1/actor/executions/5"));
        QCOMPARE(requests.at(2).path, answersPath(5));
        QVERIFY(fixture.parts.events.contains(messageOf(InfoConnectionsModel::INFO, "Данные успешно отправлены")));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        // The page still shows the task and may write there: its files go once it leaves.
        QVERIFY(QFileInfo::exists(photo));
        MetaCall::invoke(&fixture.model, "leaveExecution");
        QVERIFY(!QFileInfo::exists(photo));
        QVERIFY(fixture.contextInteractor.chainManagerStack().isEmpty());
    }

    // A notice submission or an activity step opened the way an own task opens is not sent to the address of an
    // own execution, which does not know it (and a 404 there would end in the queue giving it up): its own page
    // sends it.
    void aPlatformFormOpenedAsAnOwnTaskIsNotSentAsOne_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("notice submission") << QStringLiteral("NOTICES");
        QTest::newRow("activity step") << QStringLiteral("VASK_ACTIVITIES");
    }

    void aPlatformFormOpenedAsAnOwnTaskIsNotSentAsOne()
    {
        QFETCH(QString, source);
        SendingFixture fixture;
        fixture.storeReady(5, source);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.errors().size(), 1);
        QVERIFY2(fixture.errors().first().contains(QStringLiteral("отправляется со своей страницы")),
                 qPrintable(fixture.errors().first()));
        QCOMPARE(fixture.server().requests(QStringLiteral("POST"), answersPath(5)).size(), 0);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
    }

    void offlineSendKeepsTheExecutionReadyToSend_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("shown");
        QTest::newRow("execution open")
            << true
            << messageOf(InfoConnectionsModel::WARNING,
                         "Нет доступа к интернету. Данные сохранены на вашем устройстве и отправятся на сервер сразу "
                         "же после появления доступа.");
        // Nothing is kept, so nothing is promised.
        QTest::newRow("no execution open")
            << false
            << messageOf(InfoConnectionsModel::ERROR,
                         "Возникла ошибка при отправке задачи на сервер: Отсутствует активное задание");
    }

    void offlineSendKeepsTheExecutionReadyToSend()
    {
        QFETCH(bool, open);
        QFETCH(QString, shown);
        FakeConnman connman(QStringLiteral("offline"));
        SendingFixture fixture;
        connman.settle();
        if (open)
            fixture.openOwnTask();
        QVERIFY(!fixture.parts.networkState.isNetworkAvailable());
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QCOMPARE(fixture.parts.events, QStringList{shown});
        QCOMPARE(readyIds(fixture.storage()), open ? QList<int>{5} : QList<int>());
        QCOMPARE(fixture.server().requestCount(), 0);
    }

    void aTimedOutSendKeepsTheExecutionReadyToSend()
    {
        SendingFixture fixture;
        fixture.sendOwnTaskAnsweredAfterTheTimeOut();
        TRY_COMPARE(fixture.errors().size(), 1);
        QVERIFY(fixture.errors().first().contains(QStringLiteral("Таймаут")));
        QVERIFY(fixture.errors().first().contains(QStringLiteral("Данные сохранены на вашем устройстве")));
        // The server's answer, once the client gave up, changes nothing.
        fixture.server().releaseHeld();
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
    }

    /**
     * A server that cannot be reached (nothing listens at its address, its name is unknown) is a link that is
     * not there yet: Send says the answers are kept on the device and go when the connection returns, keeps the
     * ready mark and the photo, and never blames the server.
     */
    void anUnreachableServerKeepsTheExecutionReadyToSend_data()
    {
        QTest::addColumn<QString>("host");
        // The local server takes connections on 127.0.0.1 only.
        QTest::newRow("connection refused") << QStringLiteral("127.0.0.2");
        // The reserved top-level name is never resolved.
        QTest::newRow("host not found") << QStringLiteral("telvarion-test.invalid");
    }

    void anUnreachableServerKeepsTheExecutionReadyToSend()
    {
        QFETCH(QString, host);
        SendingFixture fixture;
        MessageCatcher quiet;
        const QString photo = fixture.openReadyOwnTaskWithPhoto();
        fixture.client.api->setServerHost(host);
        const int idle = static_cast<int>(fixture.parts.events.count(QStringLiteral("idle")));
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QVERIFY(QTest::qWaitFor([&] { return fixture.parts.events.count(QStringLiteral("idle")) > idle; },
                                EventWait::limitMs));
        QCOMPARE(fixture.parts.told(),
                 QStringList{messageOf(InfoConnectionsModel::WARNING,
                                       "Соединение с сервером прервано. Данные сохранены на вашем устройстве и "
                                       "отправятся на сервер сразу же после появления доступа.")});
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.pendingRows(5), 1);
        QVERIFY(QFileInfo::exists(photo));
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
    }

    /**
     * A body the server stops reading is ended once nothing has moved for the limit, and told as a time-out:
     * the execution keeps its ready mark, a photo not taken stays on the device unmarked, and the next Send
     * sends each file and the answers once.
     */
    void aStalledBodyKeepsTheWorkForTheNextSend_data()
    {
        QTest::addColumn<bool>("photoStalls");
        QTest::newRow("photo upload") << true;
        QTest::newRow("answers") << false;
    }

    void aStalledBodyKeepsTheWorkForTheNextSend()
    {
        QFETCH(bool, photoStalls);
        SendingFixture fixture;
        MessageCatcher quiet;
        const QString photo = fixture.openReadyOwnTaskWithPhoto();
        const QString imagesPath = QStringLiteral("/api/v1/executions/5/images");
        const QString stalledPath = photoStalls ? imagesPath : answersPath(5);
        TestHttpServer::Reply stalled;
        stalled.body = photoStalls ? SendingFixture::uploadReply(900).body : kAccepted;
        stalled.stopReadingAfter = 0;
        fixture.server().setNextReply(kPost, stalledPath, stalled);
        // The server holds the stalled body: only the limit can end it, however busy the machine. The other
        // transport keeps its own limit, so that a step the server answers is never cut.
        if (photoStalls)
            fixture.client.uploads.setReplyTimeoutMs(300);
        else
            fixture.client.transport.manager.setReplyTimeoutMs(300);

        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.errors().size(), 1);
        QVERIFY2(fixture.errors().first().contains(QStringLiteral("Таймаут")), qPrintable(fixture.errors().first()));
        QVERIFY2(fixture.errors().first().contains(QStringLiteral("Данные сохранены на вашем устройстве")),
                 qPrintable(fixture.errors().first()));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.pendingRows(5), photoStalls ? 1 : 0);
        QVERIFY(QFileInfo::exists(photo));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));

        // The server reads the rest of the stalled body once let go, and only then notes that request.
        fixture.server().releaseHeld();
        TRY_COMPARE(fixture.server().requests(kPost, stalledPath).size(), 1);
        fixture.client.uploads.setReplyTimeoutMs(MultiPartNetworkManager::uploadTimeoutMs);
        fixture.client.transport.manager.setReplyTimeoutMs(JsonNetworkManager::timeoutMs);
        const int uploads = fixture.server().requests(kPost, imagesPath).size();
        const int answers = fixture.server().requests(kPost, answersPath(5)).size();
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(fixture.server().requests(kPost, imagesPath).size() - uploads, photoStalls ? 1 : 0);
        QCOMPARE(fixture.server().requests(kPost, answersPath(5)).size() - answers, 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.errors().size(), 1);
    }

    void aSendWhoseReadyMarkIsRefusedPromisesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("held");
        QTest::newRow("server error") << 500 << false;
        // The reply is held past the client's limit.
        QTest::newRow("time-out") << 200 << true;
    }

    void aSendWhoseReadyMarkIsRefusedPromisesNothing()
    {
        QFETCH(int, status);
        QFETCH(bool, held);
        SendingFixture fixture;
        fixture.openOwnTask();
        fixture.client.transport.manager.setReplyTimeoutMs(200);
        TestHttpServer::Reply reply;
        reply.status = status;
        reply.body = status == 200 ? kAccepted : QByteArray("{}");
        reply.held = held;
        fixture.server().setReply(kPost, answersPath(5), reply);
        // The disk refuses the ready mark, each time it is tried.
        QSqlQuery refuse;
        QVERIFY2(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_ready_marks BEFORE UPDATE ON executiondata "
                                            "WHEN NEW.isReadyToSend = 1 BEGIN SELECT RAISE(ABORT, 'database or disk "
                                            "is full'); END")),
                 qPrintable(refuse.lastError().text()));

        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.errors().size(), 1);
        const QString shown = fixture.errors().first();
        QCOMPARE(shown.count(TaskProgressInteractor::notQueuedText()), 1);
        QVERIFY2(!shown.contains(QStringLiteral("Данные сохранены")), qPrintable(shown));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_ready_marks")));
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

    void aBackupIsAnnouncedOnlyWhenTheServerConfirmsIt_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("success true") << QByteArray(kAccepted) << true;
        QTest::newRow("success false") << QByteArray(R"({"success":false})") << false;
        QTest::newRow("no success member") << QByteArray("{}") << false;
        QTest::newRow("empty body") << QByteArray() << false;
    }

    void aBackupIsAnnouncedOnlyWhenTheServerConfirmsIt()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, confirmed);
        SendingFixture fixture;
        fixture.openOwnTask();
        fixture.server().setReply(kPost, QStringLiteral("/api/v1/executions/5/backups"), 200, reply);
        MetaCall::invoke(&fixture.model, "sendBackups");
        TRY_COMPARE(fixture.parts.events.count("idle"), 1);

        QCOMPARE(fixture.parts.events.count("busy"), 1);
        QCOMPARE(fixture.shown(QStringLiteral("Бэкап №5 успешно отправлен.")), confirmed ? 1 : 0);
        QCOMPARE(fixture.errors().size(), confirmed ? 0 : 1);
        if (!confirmed)
            QVERIFY2(fixture.errors().first().startsWith(
                         messageOf(InfoConnectionsModel::ERROR, "Не удалось отправить бэкап №5:")),
                     qPrintable(fixture.errors().first()));
        if (reply.startsWith('{') && !confirmed)
            QCOMPARE(fixture.errors().first(),
                     messageOf(InfoConnectionsModel::ERROR,
                               "Не удалось отправить бэкап №5:Сервер не подтвердил приём бэкапа: бэкап не "
                               "сохранён на сервере"));
    }

    void aFailedActivitySendingReleasesOnlyTheIndicatorItShowed()
    {
        SendingFixture fixture;
        const int activity = fixture.storeReadyActivity();
        QVERIFY(activity < -1);
        const TaskItem task = fixture.tasks->getTasksByExecutionId(activity).first();
        TestHttpServer::Reply reply;
        reply.status = 500;
        reply.body = "{}";
        // Held until the indicator has been looked at while the sending runs.
        reply.held = true;
        const QString stepPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
        fixture.server().setReply(QStringLiteral("PUT"), stepPath, reply);
        QSignalSpy success(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);

        // Another operation holds the indicator through the whole sending.
        fixture.parts.info.showBusyIndicatorUi();
        fixture.model.sendSeparateVaskTaskAnswers(activity, task.sExecutionId, false, task.standardEntityId);
        TRY_COMPARE(fixture.server().requests(QStringLiteral("PUT"), stepPath).size(), 1);
        QVERIFY(fixture.parts.info.isBlockInput());
        fixture.server().releaseHeld();
        TRY_VERIFY(!fixture.errors().isEmpty());
        QCOMPARE(success.count(), 0);
        QVERIFY(fixture.parts.info.isBlockInput());
        fixture.parts.info.hideBusyIndicatorUi();
        QVERIFY(!fixture.parts.info.isBlockInput());
    }

    void theQueueSendsEachReadyExecutionOnceAndLeavesTheOpenOneAlone()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        const int activity = fixture.storeReadyActivity();
        QVERIFY(activity < -1); // a local number
        fixture.openOwnTask();
        // Each execution's reply is held until the test lets it go, so that what follows happens while the
        // run is under way.
        fixture.acceptHeld(6);
        const QString activityPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
        TestHttpServer::Reply accepted;
        accepted.status = 200;
        accepted.body = R"({"appeal_id":"ap"})";
        accepted.held = true;
        fixture.server().setReply(QStringLiteral("PUT"), activityPath, accepted);
        const QList<ChainProgressItem> chains = fixture.context.chains();
        QSignalSpy counts(&fixture.model, &TaskProgressViewModel::executionsToSendChanged);
        QSignalSpy shown(&fixture.model, &TaskProgressViewModel::showBackgroundSendNotify);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        const auto received = [&] { return fixture.bodiesTo(answersPath(6)).size() + fixture.bodiesTo(activityPath).size(); };

        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(received(), 1);
        // Meanwhile the inspector answers on screen, and the network comes back once more.
        QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("typed meanwhile")));
        emit fixture.model.restartBackgroundSending();
        fixture.server().releaseHeld();
        TRY_COMPARE(received(), 2);
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);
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

    // A queued execution the server refuses is tried once a tick, never twice in one: it keeps its mark
    // until its third refused tick, when it is given up and the page hears which execution it was and why.
    void theQueueGivesAnExecutionUpOnlyAfterThreeFailingTicks()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        fixture.storeReady(7);
        fixture.server().setReply(kPost, answersPath(6), 409, R"({"message":"сбой"})");
        fixture.accept(7);

        for (int tick = 1; tick <= 3; ++tick) {
            QVERIFY(fixture.tickAndWait());
            // Nothing goes by itself before the next tick.
            QTest::qWait(100);
            QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), tick);
            QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 1);
            if (tick < 3) {
                QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
                QVERIFY(fixture.errors().isEmpty());
            }
        }

        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.tasks->getTasksByExecutionId(7).first().type, QStringLiteral("executed"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("my"));
        QCOMPARE(fixture.storage()->getAnsweredComponent(6, 1, 0, 11).value(0).stringAnswer,
                 SendingFixture::answerOf(6));
        QCOMPARE(fixture.errors(),
                 QStringList{messageOf(InfoConnectionsModel::ERROR,
                                       kQueueError + "\nЗадание " + fixture.sender.storedExecutionName(6)
                                           + ": сбой")});
        // Given up, it waits for the inspector: a later tick sends nothing.
        fixture.tick();
        QTest::qWait(100);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 3);
    }

    // A run that stops while its step fails for the third time (the network goes, a call starts, the
    // inspector signs out) still tells what it gave up: the mark is gone, and nothing else would say so.
    void anExecutionGivenUpAsTheRunStopsIsStillTold_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("the network goes") << QStringLiteral("network");
        QTest::newRow("a call starts") << QStringLiteral("call");
        // 6 was given up earlier in the run; 7's step is under way when the inspector signs out.
        QTest::newRow("the inspector signs out") << QStringLiteral("sign-out");
    }

    void anExecutionGivenUpAsTheRunStopsIsStillTold()
    {
        QFETCH(QString, stop);
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        QVERIFY(storeSixAndSevenOnceOnline(fixture));
        MetaCall::invoke(&fixture.model, "leaveExecution");
        fixture.server().setReply(kPost, answersPath(6), 409, R"({"message":"сбой"})");
        fixture.server().setReply(kPost, answersPath(7), 410, R"({"message":"перегрузка"})");
        for (int tick = 1; tick <= 2; ++tick)
            QVERIFY(fixture.tickAndWait());
        QCOMPARE(readyIds(fixture.storage()), (QList<int>{6, 7}));
        QVERIFY(fixture.errors().isEmpty());

        // The third tick's failing reply is held until the run has been told to stop.
        const int held = stop == QLatin1String("sign-out") ? 7 : 6;
        TestHttpServer::Reply failing;
        failing.status = held == 6 ? 409 : 410;
        failing.body = held == 6 ? R"({"message":"сбой"})" : R"({"message":"перегрузка"})";
        failing.held = true;
        fixture.server().setNextReply(kPost, answersPath(held), failing);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        QVERIFY(fixture.tick());
        TRY_COMPARE(fixture.bodiesTo(answersPath(held)).size(), 3);
        if (stop == QLatin1String("network")) {
            connman.setState(QStringLiteral("offline"));
            TRY_VERIFY(!fixture.parts.networkState.isNetworkAvailable());
        } else if (stop == QLatin1String("call")) {
            // As the conference page starts a call.
            fixture.model.setIsCallActive(true);
            emit fixture.model.stopBackgroundSending();
        } else {
            AccountPage account(fixture);
            account.signOut();
        }
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);

        const QString givenUpSix = kQueueError + "\nЗадание " + fixture.sender.storedExecutionName(6) + ": сбой";
        QCOMPARE(fixture.errors().filter(kQueueError), QStringList{messageOf(InfoConnectionsModel::ERROR, givenUpSix)});
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 3);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), held == 7 ? 3 : 2);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("my"));
        if (stop == QLatin1String("sign-out"))
            return;
        QCOMPARE(readyIds(fixture.storage()), QList<int>{7});

        // Back online, or the call over: 7 fails its third tick, and only 7 is named now.
        if (stop == QLatin1String("network")) {
            connman.setState(QStringLiteral("online"));
        } else {
            fixture.model.setIsCallActive(false);
            emit fixture.model.restartBackgroundSending();
        }
        TRY_COMPARE(hidden.count(), 2);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 3);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 3);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.errors(),
                 (QStringList{messageOf(InfoConnectionsModel::ERROR, givenUpSix),
                              messageOf(InfoConnectionsModel::ERROR,
                                        kQueueError + "\nЗадание " + fixture.sender.storedExecutionName(7)
                                            + ": перегрузка")}));
    }

    // A run that met more than fourteen refusals leaves the rest to the next tick, with their marks, and
    // gives nothing up before its executions were refused at three ticks.
    void aRunStopsAfterMoreThanFourteenFailures()
    {
        SendingFixture fixture;
        QList<int> queued;
        for (int executionId = 6; executionId < 6 + 17; ++executionId) {
            fixture.storeReady(executionId);
            fixture.server().setReply(kPost, answersPath(executionId), 409, R"({"message":"сбой"})");
            queued.append(executionId);
        }

        QVERIFY(fixture.tickAndWait());
        QTest::qWait(200);

        int tried = 0;
        for (const int executionId : queued) {
            const int attempts = fixture.bodiesTo(answersPath(executionId)).size();
            QVERIFY2(attempts == 0 || attempts == 1, qPrintable(QStringLiteral("%1: %2").arg(executionId).arg(attempts)));
            tried += attempts;
        }
        QCOMPARE(tried, 15);
        QCOMPARE(readyIds(fixture.storage()).size(), queued.size());
        QVERIFY(fixture.errors().isEmpty());
    }

    void aQueuedExecutionWithoutAnswersOrAddressIsNeverSent_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withComponents");
        // A notice marked ready without where it goes cannot be addressed by the queue.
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
        // No later try mends it: told at the first tick, once, and kept for the inspector to act.
        QVERIFY(fixture.tickAndWait());
        for (int tick = 1; tick <= 3; ++tick) {
            // Held, it is left out of a later tick's list, which the queue draws up before the tick returns.
            if (tick > 1) {
                QSignalSpy listed(&fixture.model, &TaskProgressViewModel::showBackgroundSendNotify);
                QVERIFY(fixture.tick());
                QCOMPARE(listed.count(), 0);
            }
            QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
            QCOMPARE(fixture.errors().size(), 1);
        }
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
        QVERIFY2(fixture.errors().first().startsWith(
                     messageOf(InfoConnectionsModel::ERROR, "Задание " + fixture.sender.storedExecutionName(6)
                                                                + " не отправлено и само не отправится: ")),
                 qPrintable(fixture.errors().first()));
        // Nothing went to the server but the queue's question for an own task's completion.
        for (const TestHttpServer::Request &request : fixture.server().requests())
            QCOMPARE(request.method + QLatin1Char(' ') + request.path, QStringLiteral("GET /api/v1/actor/executions/6"));
    }

    void aNoticeSubmissionMarkedOfflineIsSentByTheQueueOnceOnline()
    {
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        const QString submission = receiveNoticeSubmission(fixture);
        QVERIFY(!submission.isEmpty());
        const int executionId = fixture.storage()->localExecutionId(submission, -1);
        fixture.stateManager.addTask(executionId, 0);
        fixture.model.loadNoticeDataAndBuildChains(executionId, submission, QStringLiteral("my"), QStringLiteral("K"));
        QVERIFY(fixture.model.rowCount() > 0);
        connman.setState(QStringLiteral("offline"));
        TRY_VERIFY(!fixture.parts.networkState.isNetworkAvailable());
        MetaCall::invoke(&fixture.model, "sendAnswers");
        QCOMPARE(readyIds(fixture.storage()), QList<int>{executionId});
        const QJsonValue chains =
            withoutQuestionUuids(QJsonObject::fromVariantMap(fixture.progress.answeredChains().toVariantMap()))
                .value(QStringLiteral("question_chains"));
        // The inspector goes on elsewhere; the submission is no longer on screen.
        MetaCall::invoke(&fixture.model, "leaveExecution");

        const QString path = QStringLiteral("/api/v3/notices/K/submissions/%1/answers").arg(submission);
        fixture.server().setReply(kPost, path, 200, kAccepted);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        connman.setState(QStringLiteral("online"));
        TRY_COMPARE(hidden.count(), 1);

        const QList<QByteArray> bodies = fixture.bodiesTo(path);
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(withoutQuestionUuids(QJsonDocument::fromJson(bodies.first()).object()).value("question_chains"),
                 chains);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.shown(queuedSentText(fixture, executionId)), 1);
        QVERIFY(fixture.errors().isEmpty());
    }

    void theExecutionOnScreenIsSentOnceAndKeepsItsFilesWhileShown()
    {
        SendingFixture fixture;
        const QString photo = fixture.openReadyOwnTaskWithPhoto();
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        const QString sentText = queuedSentText(fixture, 5);

        // Two queue runs while the execution stays on screen: it goes out once, with one message.
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 2);
        QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
        QCOMPARE(fixture.shown(sentText), 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(QFileInfo::exists(photo));

        // What the inspector changes afterwards is kept and goes out with the next send.
        QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("changed after the queue")));
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        const QList<QByteArray> bodies = fixture.bodiesTo(answersPath(5));
        QCOMPARE(bodies.size(), 2);
        QVERIFY(!bodies.first().contains("changed after the queue"));
        QVERIFY(bodies.last().contains("changed after the queue"));
        QCOMPARE(fixture.shown(sentText), 1);
        QVERIFY(fixture.errors().isEmpty());
    }

    void anExecutionLeftIsSentAndCleanedUpAsAnyOther_data()
    {
        QTest::addColumn<bool>("leftFirst");
        QTest::addColumn<bool>("photoAfterTheQueue");
        QTest::newRow("left before the queue's run") << true << false;
        // The queue kept the files for the screen; leaving is the end of the screen's use of them.
        QTest::newRow("left after the queue sent it") << false << false;
        QTest::newRow("left with a photo taken after the queue sent it") << false << true;
    }

    void anExecutionLeftIsSentAndCleanedUpAsAnyOther()
    {
        QFETCH(bool, leftFirst);
        QFETCH(bool, photoAfterTheQueue);
        SendingFixture fixture;
        const QString photo = fixture.openReadyOwnTaskWithPhoto();
        if (leftFirst) {
            MetaCall::invoke(&fixture.model, "leaveExecution");
            QCOMPARE(fixture.model.executionId(), 0);
        }

        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QString later;
        if (!leftFirst) {
            QVERIFY(QFileInfo::exists(photo));
            if (photoAfterTheQueue)
                later = fixture.addPhoto();
            MetaCall::invoke(&fixture.model, "leaveExecution");
        }
        QVERIFY(fixture.errors().isEmpty());
        if (photoAfterTheQueue) {
            // Not on the server yet: it waits for the next send.
            QVERIFY(QFileInfo::exists(later));
            QCOMPARE(fixture.pendingRows(5), 1);
        } else {
            QVERIFY(!QFileInfo::exists(photo));
        }
    }

    void theScreenAndTheQueueNeverSendOneExecutionAtOnce_data()
    {
        QTest::addColumn<int>("sequence");
        QTest::newRow("Send pressed during the queue's step") << int(PressDuringStep);
        QTest::newRow("Send pressed twice during the queue's step") << int(TwoPressesDuringStep);
        QTest::newRow("Send pressed, the task left and another opened") << int(PressThenAnotherTask);
        QTest::newRow("Send pressed while the queue's next step uploads") << int(PressBeforeAnUpload);
        QTest::newRow("the queue run during the screen's send") << int(QueueDuringScreenSend);
    }

    void theScreenAndTheQueueNeverSendOneExecutionAtOnce()
    {
        QFETCH(int, sequence);
        const QString refusal =
            messageOf(InfoConnectionsModel::WARNING, "Задание уже отправляется в фоне. Результат отправки будет "
                                                     "показан, когда она завершится.");
        SendingFixture fixture;
        if (sequence == PressBeforeAnUpload) {
            fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
            fixture.takePhoto(6);
            fixture.acceptPhotos(6, 300);
            fixture.accept(6);
        }
        fixture.openOwnTask();
        QVERIFY(fixture.sender.updateExecutionState(5, true));
        // The first send of 5 waits for its reply until the other road has had its go.
        fixture.server().setNextReply(kPost, answersPath(5), heldAcceptance());
        fixture.accept(5);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);

        if (sequence == QueueDuringScreenSend) {
            MetaCall::invoke(&fixture.model, "sendAnswers");
            TRY_COMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
            emit fixture.model.restartBackgroundSending();
            TRY_COMPARE(hidden.count(), 1);
            fixture.server().releaseHeld();
            TRY_COMPARE(sent.count(), 1);
            QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
            QCOMPARE(fixture.shown(QStringLiteral("Данные успешно отправлены")), 1);
            QCOMPARE(fixture.shown(queuedSentText(fixture, 5)), 0);
        } else {
            emit fixture.model.restartBackgroundSending();
            TRY_COMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
            // The queue's answers are on the wire; a send from the screen now would be accepted at once.
            fixture.accept(5);
            MetaCall::invoke(&fixture.model, "sendAnswers");
            if (sequence == TwoPressesDuringStep)
                MetaCall::invoke(&fixture.model, "sendAnswers");
            if (sequence == PressThenAnotherTask) {
                MetaCall::invoke(&fixture.model, "leaveExecution");
                fixture.openOwnTask(ExecutionFixture::twoChains(6));
                fixture.accept(6);
            }
            fixture.server().releaseHeld();
            TRY_COMPARE(hidden.count(), 1);
            TRY_COMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));

            QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
            QCOMPARE(fixture.parts.events.count(refusal), sequence == TwoPressesDuringStep ? 2 : 1);
            QCOMPARE(fixture.shown(queuedSentText(fixture, 5)), 1);
            QCOMPARE(fixture.shown(QStringLiteral("Данные успешно отправлены")), 0);
            QCOMPARE(sent.count(), 0);
            if (sequence == PressThenAnotherTask) {
                QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
                QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("my"));
            }
            if (sequence == PressBeforeAnUpload)
                QCOMPARE(fixture.shown(queuedSentText(fixture, 6)), 1);
        }
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QVERIFY2(fixture.errors().isEmpty(), qPrintable(fixture.errors().join(QLatin1Char('|'))));
    }

    // What the body was built from is sent; what came after it keeps the execution for the next step.
    void aChangeDuringTheQueueStepIsSentByThisStepOrTheNext_data()
    {
        QTest::addColumn<bool>("photo");
        QTest::addColumn<bool>("duringThePost");
        QTest::newRow("photo taken during the upload") << true << false;
        QTest::newRow("answer edited during the upload") << false << false;
        QTest::newRow("photo taken during the answers POST") << true << true;
        QTest::newRow("answer edited during the answers POST") << false << true;
    }

    void aChangeDuringTheQueueStepIsSentByThisStepOrTheNext()
    {
        QFETCH(bool, photo);
        QFETCH(bool, duringThePost);
        SendingFixture fixture;
        fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
        // The step's first request is held until the change below is done.
        fixture.acceptPhotos(6);
        if (!duringThePost) {
            TestHttpServer::Reply held = SendingFixture::uploadReply(900);
            held.held = true;
            fixture.server().setNextReply(kPost, QStringLiteral("/api/v1/executions/6/images"), held);
        }
        const QString first = fixture.takePhoto(6);
        // The inspector goes on with another task; execution 6 is no longer on screen.
        fixture.openOwnTask();
        if (duringThePost)
            fixture.acceptHeld(6);
        else
            fixture.accept(6);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);

        emit fixture.model.restartBackgroundSending();
        if (duringThePost)
            TRY_COMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        else
            TRY_COMPARE(fixture.server().requests(kPost, QStringLiteral("/api/v1/executions/6/images")).size(), 1);
        QString second;
        if (photo)
            second = fixture.takePhoto(6);
        else
            QVERIFY(fixture.storage()->saveAnswer(ComponentIdItem(11, 1, 0, 101, 6),
                                                  QSharedPointer<StringAnswer>::create(
                                                      QStringLiteral("edited during the step"), ValidationItem())));
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);
        if (duringThePost) {
            QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
            QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("my"));
            QVERIFY(QFileInfo::exists(first));
            if (photo)
                QVERIFY(QFileInfo::exists(second));
            QCOMPARE(fixture.shown(queuedSentText(fixture, 6)), 0);

            // The next step sends what changed and cleans up.
            fixture.accept(6);
            emit fixture.model.restartBackgroundSending();
            TRY_COMPARE(hidden.count(), 2);
        }
        const QList<QByteArray> bodies = fixture.bodiesTo(answersPath(6));
        QCOMPARE(bodies.size(), duringThePost ? 2 : 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.pendingRows(6), 0);
        if (photo)
            QCOMPARE(SendingFixture::sentAnswer(bodies.last(), 16).toArray().size(), 2);
        else
            QVERIFY(bodies.last().contains("edited during the step"));
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(fixture.errors().isEmpty());
    }

    void theSendButtonNeverSendsAnswersNamingAFileNotRecordedAsUploaded_data()
    {
        QTest::addColumn<bool>("recordRefused");
        QTest::addColumn<QString>("error");
        // Only room on the phone mends it, and the words say so.
        QTest::newRow("the server's id of the photo not recorded")
            << true
            << QStringLiteral("Файл загружен на сервер, но не записан на устройстве: ответы не отправлены. Освободите "
                              "место на телефоне и нажмите «Отправить» на экране задания.");
        // A generated document, say, that arrives while the upload runs.
        QTest::newRow("a file added while the upload ran")
            << false
            << QStringLiteral("Не все файлы задания загружены на сервер: ответы не отправлены. Отправьте задание ещё "
                              "раз.");
    }

    void theSendButtonNeverSendsAnswersNamingAFileNotRecordedAsUploaded()
    {
        QFETCH(bool, recordRefused);
        QFETCH(QString, error);
        SendingFixture fixture;
        fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
        QStringList photos{fixture.takePhoto(6)};
        // Without the refusal the upload is held until the second photo is taken.
        fixture.acceptPhotos(6, 0, !recordRefused);
        fixture.accept(6);
        std::unique_ptr<RefusedUploadRecords> refusal;
        if (recordRefused) {
            refusal = std::make_unique<RefusedUploadRecords>();
            QVERIFY(refusal->isActive());
        }

        MetaCall::invoke(&fixture.model, "sendAnswers");
        if (!recordRefused) {
            TRY_COMPARE(fixture.server().requests(kPost, QStringLiteral("/api/v1/executions/6/images")).size(), 1);
            photos << fixture.takePhoto(6);
            fixture.server().releaseHeld();
        }
        TRY_COMPARE(fixture.errors().size(), 1);

        QCOMPARE(fixture.errors().first(),
                 messageOf(InfoConnectionsModel::ERROR, "Возникла ошибка при отправке задачи на сервер: " + error));
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
        for (const QString &photo : qAsConst(photos))
            QVERIFY2(QFileInfo::exists(photo), qPrintable(photo));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("my"));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
    }

    void aRunThatGaveUpTooManyLeavesTheUntriedMarked()
    {
        SendingFixture fixture;
        QList<int> all;
        for (int executionId = 6; executionId < 22; ++executionId) {
            fixture.storeReady(executionId);
            all.append(executionId);
            fixture.server().setReply(kPost, answersPath(executionId), 409, "{\"message\":\"down\"}");
        }
        MetaCall::invoke(&fixture.model, "leaveExecution");
        for (int tick = 1; tick <= 3; ++tick)
            QVERIFY(fixture.tickAndWait());

        // Fifteen refused per run, the untried going first at the next: given up are those refused at three
        // ticks, and only those; the rest keep their marks.
        const QList<int> ready = readyIds(fixture.storage());
        int posts = 0;
        QStringList givenUp;
        for (int executionId : all) {
            const int attempts = fixture.bodiesTo(answersPath(executionId)).size();
            posts += attempts;
            QCOMPARE(ready.contains(executionId), attempts < 3);
            if (attempts == 3)
                givenUp << "Задание " + fixture.sender.storedExecutionName(executionId) + ": down";
        }
        QCOMPARE(posts, 45);
        QVERIFY(!ready.isEmpty());
        for (const QString &line : givenUp)
            QCOMPARE(fixture.errors().filter(line).size(), 1);
    }

    void aTimedOutSendOnASteadyConnectionGoesWithTheNextTimedRun()
    {
        // The queue's timer, as the screen starts it, runs every 300 ms.
        SendingFixture fixture(300);
        fixture.openOwnTask();
        fixture.client.transport.manager.setReplyTimeoutMs(200);
        // The server holds its first reply past the client's patience and takes the next at once.
        TestHttpServer::Reply late;
        late.body = kAccepted;
        late.held = true;
        fixture.server().setNextReply(kPost, answersPath(5), late);
        fixture.accept(5);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.errors().size(), 1);
        QVERIFY(fixture.errors().first().contains(QStringLiteral("Таймаут")));
        fixture.client.transport.manager.setReplyTimeoutMs(30000);

        // Nothing about the network changes; the queue's own timer tries again.
        TRY_COMPARE(fixture.shown(queuedSentText(fixture, 5)), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 2);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    void aStepInFlightEndsWithoutWritingOnceItsAccountSignedOut()
    {
        SendingFixture fixture;
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u1"))));
        fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
        fixture.takePhoto(6);
        fixture.takePhoto(6);
        // The first photo's upload is held until the next inspector is signed in.
        fixture.acceptPhotos(6, 0, true);
        fixture.accept(6);
        MetaCall::invoke(&fixture.model, "leaveExecution");
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        const QString images = QStringLiteral("/api/v1/executions/6/images");

        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(fixture.server().requests(kPost, images).size(), 1);
        // Sign-out, then another inspector signs in on a storage with nothing of the first one's to send.
        emit fixture.model.stopBackgroundSending();
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("second"), QStringLiteral("u2"))));
        QVERIFY(fixture.sender.updateExecutionState(6, false));
        emit fixture.model.restartBackgroundSending();
        TRY_VERIFY(hidden.count() >= 1);
        // The first inspector's upload is answered now; nothing of it may be written or sent further.
        fixture.server().releaseHeld();
        QTest::qWait(1500);

        QCOMPARE(fixture.server().requests(kPost, images).size(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
        QCOMPARE(fixture.pendingRows(6), 2);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(fixture.errors().isEmpty());
    }

    void anAnswersReplyAfterAnotherSignInMarksNothingAndEndsTheSend_data()
    {
        QTest::addColumn<bool>("fromScreen");
        QTest::newRow("sent by the queue") << false;
        QTest::newRow("sent from the screen") << true;
    }

    void anAnswersReplyAfterAnotherSignInMarksNothingAndEndsTheSend()
    {
        QFETCH(bool, fromScreen);
        SendingFixture fixture;
        fixture.storeReady(6);
        // The reply is held until the next inspector has signed in.
        fixture.server().setNextReply(kPost, answersPath(6), heldAcceptance());
        fixture.accept(6);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        if (fromScreen) {
            MetaCall::invoke(&fixture.model, "sendAnswers");
        } else {
            MetaCall::invoke(&fixture.model, "leaveExecution");
            emit fixture.model.restartBackgroundSending();
        }
        TRY_COMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);

        // The reply is still on its way when the inspector signs out and another one signs in.
        AccountPage account(fixture);
        account.signOut();
        fixture.signIn(QStringLiteral("second"));
        fixture.server().releaseHeld();
        // The reply is the first inspector's, recorded for that inspector: the sign-in of now is told nothing of it,
        // and the screen's send ends as every send does.
        if (fromScreen) {
            TRY_VERIFY(!fixture.sender.isSendOnItsWay(6) && !fixture.parts.info.isBlockInput());
        } else {
            TRY_COMPARE(hidden.count(), 1);
        }
        QVERIFY2(fixture.errors().isEmpty(), qPrintable(fixture.errors().join("; ")));
        QCOMPARE(fixture.shown(SignInSession::changedText()), 0);
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("my"));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});

        // Nothing of that send holds back the next account's queue.
        fixture.accept(6);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), fromScreen ? 1 : 2);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 2);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("executed"));
    }

    void aTimeOutAfterAnotherSignInPromisesNothingAndKeepsThePressedMark()
    {
        SendingFixture fixture;
        fixture.openOwnTask();
        // The client gives up on the answers only once the next inspector is signed in.
        fixture.client.transport.manager.setReplyTimeoutMs(1000);
        TestHttpServer::Reply held;
        held.body = kAccepted;
        held.held = true;
        fixture.server().setNextReply(kPost, answersPath(5), held);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);

        AccountPage account(fixture);
        account.signOut();
        fixture.signIn(QStringLiteral("second"));
        // The time-out ends the first inspector's send under the second one's sign-in, which hears nothing of it.
        TRY_VERIFY(!fixture.sender.isSendOnItsWay(5) && !fixture.parts.info.isBlockInput());
        QVERIFY2(fixture.errors().isEmpty(), qPrintable(fixture.errors().join("; ")));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QCOMPARE(fixture.shown(QStringLiteral("Данные сохранены")), 0);
        // The mark stored when Send was pressed, under the first sign-in, stays: the send was cut short.
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        fixture.server().releaseHeld();

        // The late reply settles nothing: the inspector's queue under the new sign-in sends the answers once.
        fixture.accept(5);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        const QList<TestHttpServer::Request> posts = fixture.server().requests(kPost, answersPath(5));
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.first().header("access-token"), QByteArray("first"));
        QCOMPARE(posts.last().header("access-token"), QByteArray("second"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    void aSignOutDuringACallSendsTheWaitingAnswersOnce()
    {
        SendingFixture fixture;
        REQUIRE_WRITTEN(fixture.settings()->setAgent(ConferenceFixture::inspector()));
        // The answers of execution 6 wait for the queue; the inspector is in the call of task 7.
        fixture.storeReady(6);
        fixture.accept(6);
        TaskListInteractor taskList(fixture.tasks.get());
        VksSessionOptions options = ConferenceFixture::fastOptions();
        options.apiFactory = [] { return std::make_shared<LoopbackVksApi>(); };
        VKSInteractor session(nullptr, fixture.settings(), fixture.geoManager.get(), fixture.storage(),
                              &fixture.parts.networkState, VksTaskProgressHooks(), fixture.client.repository.get(),
                              options);
        VKSModel call(&taskList, &session, &fixture.parts.info, &fixture.model, fixture.settings(), &fixture.router);
        TaskItem conference;
        conference.executionId = 7;
        conference.type = QStringLiteral("my");
        conference.mediaServerUrl = ConferenceFixture::MediaServer;
        conference.roomId = 57;
        conference.roomName = QStringLiteral("Проверка");
        conference.roomPin = 123;
        REQUIRE_WRITTEN(fixture.tasks->saveTask(conference));
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        emit session.processStartVks(7);
        TRY_COMPARE(pushed.count(), 1);
        QVERIFY(fixture.model.isCallActive());

        // The sign-out ends the call, which lets the queue go on; the answers must not go out under the
        // leaving sign-in only to have their accepted reply dropped.
        AccountPage account(fixture);
        account.currentUser.setConference(&call);
        account.signOut();
        QVERIFY(!fixture.model.isCallActive());
        QTest::qWait(200);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});

        // The same inspector signs in again: the sign-in's start sends the answers, once.
        fixture.signIn(QStringLiteral("again"));
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_VERIFY(hidden.count() > 0 && readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("executed"));

        // Nothing of it goes again at the sign-in after that.
        account.signOut();
        fixture.signIn(QStringLiteral("later"));
        emit fixture.model.restartBackgroundSending();
        QTest::qWait(200);
        const QList<TestHttpServer::Request> posts = fixture.server().requests(kPost, answersPath(6));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().header("access-token"), QByteArray("again"));
    }

    void nothingGoesOutWhileNobodyIsSignedIn_data()
    {
        QTest::addColumn<bool>("networkReturns");
        QTest::newRow("the retry timer") << false;
        QTest::newRow("the network coming back") << true;
    }

    void nothingGoesOutWhileNobodyIsSignedIn()
    {
        QFETCH(bool, networkReturns);
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture(100);
        fixture.accept(6);
        fixture.accept(7);
        const QTimer *retry = fixture.model.findChild<QTimer *>(QStringLiteral("retryTimer"));
        QVERIFY(retry);
        QSignalSpy ticks(retry, &QTimer::timeout);

        AccountPage account(fixture);
        account.signOut();
        // What the inspector left to send; marked only now, so that no run of theirs sends it before the sign-out.
        fixture.storeReady(6);
        fixture.storeReady(7);
        MetaCall::invoke(&fixture.model, "leaveExecution");
        if (networkReturns) {
            connman.setState(QStringLiteral("offline"));
            TRY_VERIFY(!fixture.parts.networkState.isNetworkAvailable());
            connman.setState(QStringLiteral("online"));
            TRY_VERIFY(fixture.parts.networkState.isNetworkAvailable());
        }
        const int ticksBefore = ticks.count();
        TRY_VERIFY(ticks.count() >= ticksBefore + 3);
        QStringList requests;
        for (const TestHttpServer::Request &request : fixture.server().requests())
            requests << request.method + QLatin1Char(' ') + request.path;
        QVERIFY2(requests.isEmpty(), qPrintable(requests.join(QLatin1Char(','))));
        QCOMPARE(readyIds(fixture.storage()), (QList<int>{6, 7}));
        QVERIFY(fixture.parts.errors().isEmpty());

        // The same inspector signs in again: the sign-in's own start sends what waited.
        fixture.signIn(QStringLiteral("again"));
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    void aLinkedChainTakesThePositionOfItsSelectedEntry()
    {
        // Chain 1 at position 0, and chain 2, reached through the link from it, answered on another device
        // at position 3; the server's ids of those selections (76, 77) are no chain ids.
        ReserveData content = ExecutionScreenContent::twoChainsThreeQuestions();
        content.selectedChains = {SelectedChainData(1, 76, 0, 5, QString(), QString()),
                                  SelectedChainData(2, 77, 3, 5, QString(), QString())};
        content.selectedQuestions = {SelectedQuestionData(20, 2, 5, 3, QString(), QString())};
        SelectedComponentData answered;
        answered.id = 120;
        answered.selectedChainId = 2;
        answered.selectedQuestionId = 20;
        answered.executionId = 5;
        answered.position = 3;
        answered.selectedValueString = QStringLiteral("from another device");
        content.selectedComponents = {answered};
        SendingFixture fixture;
        fixture.openOwnTask(content);

        QCOMPARE(fixture.model.rowCount(), 2);
        const QModelIndex linked = fixture.model.index(1, 0);
        QCOMPARE(linked.data(TaskProgressViewModel::IdRole).toInt(), 2);
        QCOMPARE(linked.data(TaskProgressViewModel::AnsweredPositionRole).toInt(), 3);

        fixture.accept(5);
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        const QJsonArray chains =
            QJsonDocument::fromJson(fixture.bodiesTo(answersPath(5)).first()).object().value("question_chains").toArray();
        QJsonObject chain2;
        for (const QJsonValue &chain : chains) {
            if (chain.toObject().value("id").toInt() == 2)
                chain2 = chain.toObject();
        }
        QCOMPARE(chain2.value("selected_chain_id").toInt(), 77);
        QVERIFY(QJsonDocument(chain2).toJson().contains("from another device"));
    }

    void anActivityOpenedFromStorageIsSentFromTheScreen()
    {
        SendingFixture fixture;
        const int activity = fixture.storeReadyActivity();
        QVERIFY(activity < -1);
        const QString activityPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
        fixture.server().setReply(QStringLiteral("PUT"), activityPath, 200, R"({"appeal_id":"ap"})");
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);

        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(sent.first().at(0).toInt(), int(TaskProgressViewModel::VASK_ACTIVITIES));
        const QList<QByteArray> steps = fixture.bodiesTo(activityPath);
        QCOMPARE(steps.size(), 1);
        const QList<QPair<QString, QString>> query =
            fixture.server().requests(QStringLiteral("PUT"), activityPath).first().queryItems;
        QVERIFY(query.contains(qMakePair(QStringLiteral("execution_id"), QStringLiteral("t1@@form"))));
        QCOMPARE(withoutQuestionUuids(QJsonDocument::fromJson(steps.first()).object()).value("question_chains"),
                 fixture.activityChains);
        QVERIFY(fixture.errors().isEmpty());
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    void aBusyUploadGroupCostsTheQueueNoAttempt()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        fixture.openOwnTask();
        fixture.addPhoto();
        fixture.acceptPhotos(5, 0, true);
        fixture.accept(5);
        fixture.accept(6);

        // The inspector's own send holds the upload group when the queue starts: its upload is held until then.
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.server().requests(kPost, QStringLiteral("/api/v1/executions/5/images")).size(), 1);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(fixture.errors().isEmpty());
    }

    void goingOfflineStopsTheQueueAndComingBackOnlineRunsItAgain()
    {
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        QVERIFY(storeSixAndSevenOnceOnline(fixture));
        // 6's reply is held until the queue has heard that the network went.
        fixture.server().setNextReply(kPost, answersPath(6), heldAcceptance());
        fixture.accept(6);
        fixture.accept(7);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        connman.setState(QStringLiteral("offline"));
        TRY_VERIFY(!fixture.parts.networkState.isNetworkAvailable());
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 0);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{7});

        connman.setState(QStringLiteral("online"));
        TRY_COMPARE(hidden.count(), 2);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 1);
        // 7 is the execution open on screen: once accepted it is not sent again.
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    // Whatever starts the queue again while a run waits for a reply, the run goes on alone: each execution
    // goes out once, and the page hears of one run.
    void aStartWhileTheQueueWaitsSendsNothingTwice_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a call ends") << QStringLiteral("restart");
        QTest::newRow("the network goes and comes back") << QStringLiteral("network");
        QTest::newRow("the retry timer") << QStringLiteral("timer");
    }

    void aStartWhileTheQueueWaitsSendsNothingTwice()
    {
        QFETCH(QString, trigger);
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        QVERIFY(storeSixAndSevenOnceOnline(fixture));
        fixture.server().setNextReply(kPost, answersPath(6), heldAcceptance());
        fixture.accept(6);
        fixture.accept(7);
        QSignalSpy counts(&fixture.model, &TaskProgressViewModel::executionsToSendChanged);
        QSignalSpy shown(&fixture.model, &TaskProgressViewModel::showBackgroundSendNotify);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);

        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        // The run waits for 6's reply while the second start comes.
        if (trigger == QLatin1String("restart")) {
            emit fixture.model.restartBackgroundSending();
        } else if (trigger == QLatin1String("network")) {
            connman.setState(QStringLiteral("offline"));
            TRY_VERIFY(!fixture.parts.networkState.isNetworkAvailable());
            connman.setState(QStringLiteral("online"));
            TRY_VERIFY(fixture.parts.networkState.isNetworkAvailable());
        } else {
            // The timer ticks often only from now on, so that no tick starts a run while the scene is set.
            QTimer *retry = fixture.model.findChild<QTimer *>(QStringLiteral("retryTimer"));
            QVERIFY(retry);
            QSignalSpy ticks(retry, &QTimer::timeout);
            retry->start(50);
            TRY_VERIFY(ticks.count() >= 2);
        }
        fixture.server().releaseHeld();

        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 1);
        QCOMPARE(fixture.bodiesTo(answersPath(7)).size(), 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(intArguments(counts), (QList<int>{2, 1, 0}));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(fixture.errors().isEmpty());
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

    void aPhotoRemovedDuringTheQueuesUploadNeverComesBack_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("photo A replaced by photo B") << true;
        QTest::newRow("photo A removed") << false;
    }

    void aPhotoRemovedDuringTheQueuesUploadNeverComesBack()
    {
        QFETCH(bool, replaced);
        SendingFixture fixture;
        fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
        const QString imagesPath = QStringLiteral("/api/v1/executions/6/images");
        // A's upload is held until A is gone; any later upload is B's.
        TestHttpServer::Reply uploadA = SendingFixture::uploadReply(900);
        uploadA.held = true;
        fixture.server().setNextReply(kPost, imagesPath, uploadA);
        fixture.server().setReply(kPost, imagesPath, SendingFixture::uploadReply(901));
        const QString photoA = fixture.takePhoto(6);
        const AttachmentItem rowA = fixture.storage()->getFileAttachments(6).first();
        fixture.openOwnTask();
        fixture.accept(6);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);

        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(fixture.server().requests(kPost, imagesPath).size(), 1);
        QVERIFY(fixture.sender.removeAttachment(ComponentIdItem(16, 1, 0, 101, 6), rowA));
        QFile::remove(photoA);
        const QString photoB = replaced ? fixture.takePhoto(6) : QString();
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);

        // B may take A's file name, freed with A's file; it never takes A's id, which A's upload names.
        const QList<AttachmentItem> rows = fixture.storage()->getFileAttachments(6);
        for (const AttachmentItem &row : rows)
            QVERIFY2(row.id != rowA.id, "the removed photo's row came back, or its id was given again");
        QCOMPARE(rows.size(), replaced ? 1 : 0);
        const QList<QByteArray> bodies = fixture.bodiesTo(answersPath(6));
        for (const QByteArray &body : bodies)
            QVERIFY2(!SendingFixture::sentAnswer(body, 16).toArray().contains(900), body.constData());
        if (replaced) {
            QCOMPARE(rows.first().fileUrl, photoB);
            // B went up and the answers sent name it, or it is still on the device and the execution waits.
            if (readyIds(fixture.storage()).isEmpty()) {
                QCOMPARE(rows.first().serverId, 901);
                QCOMPARE(SendingFixture::sentAnswer(bodies.last(), 16), QJsonValue(QJsonArray{901}));
            } else {
                QVERIFY(QFileInfo::exists(photoB));
            }
        }
        QVERIFY(fixture.errors().isEmpty());
    }

    void aWriteDuringTheScreensPostIsSentByTheNextRun_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::newRow("an audio recording attached") << true;
        QTest::newRow("an answer stored") << false;
    }

    void aWriteDuringTheScreensPostIsSentByTheNextRun()
    {
        QFETCH(bool, recording);
        SendingFixture fixture;
        fixture.openOwnTask(ExecutionScreenContent::twoChainsThreeQuestions(
            {ExecutionScreenContent::component(112, 1, 10, ComponentType::Audio, false)}));
        const QString audiosPath = QStringLiteral("/api/v1/executions/5/audios");
        fixture.server().setReply(kPost, audiosPath, SendingFixture::uploadReply(902));
        // The server takes the answers only once the write below is done.
        fixture.acceptHeld(5);
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);

        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.bodiesTo(answersPath(5)).size(), 1);
        const ComponentIdItem key(112, 1, 0, 10, 5);
        QString audio;
        if (recording) {
            audio = writeFile(fixture.sender.newDocumentFilePath(key, QStringLiteral("m4a")), "recorded sound");
            QVERIFY(!fixture.sender.addAudioToAnswer(key, audio).isEmpty());
        } else {
            QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("stored during the post")));
        }
        fixture.server().releaseHeld();
        TRY_COMPARE(fixture.parts.events.count("idle"), 1);

        QCOMPARE(fixture.shown(QStringLiteral("Данные успешно отправлены")), 0);
        QCOMPARE(fixture.shown(QStringLiteral("изменения сохранены на устройстве и будут отправлены позже")), 1);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("my"));
        if (recording)
            QVERIFY(QFileInfo::exists(audio));

        // The next run sends what came during the POST, and only then is the execution done with.
        fixture.accept(5);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        const QList<QByteArray> bodies = fixture.bodiesTo(answersPath(5));
        QCOMPARE(bodies.size(), 2);
        if (recording) {
            QCOMPARE(fixture.server().requests(kPost, audiosPath).size(), 1);
            QCOMPARE(SendingFixture::sentAnswer(bodies.last(), 112), QJsonValue(QJsonArray{902}));
        } else {
            QVERIFY(bodies.last().contains("stored during the post"));
        }
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
        QVERIFY(fixture.errors().isEmpty());
    }

    void aReopenedCheckListGoesToItsAppealWithoutSubservice_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<bool>("queue");
        QTest::newRow("appeal id before \"_\", from the screen") << QStringLiteral("ap_cl1") << false;
        QTest::newRow("appeal id before \"_\", by the queue") << QStringLiteral("ap_cl1") << true;
        QTest::newRow("step id before \"@@\", from the screen") << QStringLiteral("t1@@cl1") << false;
        QTest::newRow("step id before \"@@\", by the queue") << QStringLiteral("t1@@cl1") << true;
    }

    void aReopenedCheckListGoesToItsAppealWithoutSubservice()
    {
        QFETCH(QString, guid);
        QFETCH(bool, queue);
        SendingFixture fixture;
        const int checkList = fixture.storeReadyCheckList(guid);
        QVERIFY(checkList < -1);
        const QString activityPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
        fixture.server().setReply(QStringLiteral("PUT"), activityPath, 200, R"({"appeal_id":"ap"})");

        if (queue) {
            QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
            emit fixture.model.restartBackgroundSending();
            TRY_COMPARE(hidden.count(), 1);
        } else {
            MetaCall::invoke(&fixture.model, "sendAnswers");
            TRY_COMPARE(fixture.parts.events.count("idle"), 1);
        }
        QVERIFY2(fixture.errors().isEmpty(), qPrintable(fixture.errors().join('\n')));
        const QList<TestHttpServer::Request> puts = fixture.server().requests(QStringLiteral("PUT"), activityPath);
        QCOMPARE(puts.size(), 1);
        QVERIFY(puts.first().queryItems.contains(qMakePair(QStringLiteral("subservice_guid"), QString())));
        QVERIFY(puts.first().queryItems.contains(qMakePair(QStringLiteral("execution_id"), guid)));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    // A send of a queued execution that went through starts its count of failing runs again: one that
    // changed while it was sent stays marked, and is given up only after three failing runs of its own.
    void aSendThatWentThroughStartsTheFailingRunsAgain()
    {
        SendingFixture fixture;
        fixture.storeReady(6);
        fixture.openOwnTask();
        fixture.server().setReply(kPost, answersPath(6), 409, R"({"message":"сбой"})");
        for (int tick = 1; tick <= 2; ++tick)
            QVERIFY(fixture.tickAndWait());
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});

        // The third run's answers go through while the inspector changes one: the change keeps the mark.
        fixture.acceptHeld(6);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        QVERIFY(fixture.tick());
        TRY_COMPARE(fixture.bodiesTo(answersPath(6)).size(), 3);
        QVERIFY(fixture.storage()->saveAnswer(ComponentIdItem(11, 1, 0, 101, 6),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("changed meanwhile"),
                                                                                   ValidationItem())));
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});

        fixture.server().setReply(kPost, answersPath(6), 409, R"({"message":"сбой"})");
        for (int tick = 1; tick <= 3; ++tick) {
            QVERIFY(fixture.tickAndWait());
            QCOMPARE(readyIds(fixture.storage()).isEmpty(), tick == 3);
            QCOMPARE(fixture.errors().size(), tick == 3 ? 1 : 0);
        }
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 6);
    }

    // What the server accepted is no longer counted as unsent, whatever kind of execution it was: a task,
    // a notice submission, an activity event's form or check list (these two have no task row of a list).
    void anExecutionSentAndAcceptedIsNoLongerCounted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a task") << QStringLiteral("task");
        QTest::newRow("a notice submission") << QStringLiteral("submission");
        QTest::newRow("an activity event's form") << QStringLiteral("form");
        QTest::newRow("an activity event's check list") << QStringLiteral("check list");
    }

    void anExecutionSentAndAcceptedIsNoLongerCounted()
    {
        QFETCH(QString, kind);
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        const QString activityPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
        fixture.server().setReply(QStringLiteral("PUT"), activityPath, 200, R"({"appeal_id":"ap"})");
        int executionId = 6;
        if (kind == QLatin1String("task")) {
            fixture.storeReady(6);
            fixture.accept(6);
        } else if (kind == QLatin1String("form")) {
            executionId = fixture.storeReadyActivity();
        } else if (kind == QLatin1String("check list")) {
            executionId = fixture.storeReadyCheckList(QStringLiteral("t1@@cl1"));
        } else {
            const QString submission = receiveNoticeSubmission(fixture);
            QVERIFY(!submission.isEmpty());
            executionId = fixture.storage()->localExecutionId(submission, -1);
            fixture.stateManager.addTask(executionId, 0);
            fixture.model.loadNoticeDataAndBuildChains(executionId, submission, QStringLiteral("my"),
                                                       QStringLiteral("K"));
            fixture.server().setReply(kPost, QStringLiteral("/api/v3/notices/K/submissions/%1/answers").arg(submission),
                                      200, kAccepted);
            // Sent offline, it waits for the queue.
            connman.setState(QStringLiteral("offline"));
            TRY_VERIFY(!fixture.parts.networkState.isNetworkAvailable());
            MetaCall::invoke(&fixture.model, "sendAnswers");
        }
        QVERIFY(executionId != -1);
        // The inspector's own answer beside what the server gave.
        const AnsweredExecutionData opened = fixture.storage()->getExecutionAnswers(executionId);
        QVERIFY(!opened.components.isEmpty());
        const AnsweredComponentData &first = opened.components.first();
        QVERIFY(fixture.storage()->saveAnswer(
            ComponentIdItem(first.id, first.chainId, first.answeredPosition, first.questionId, executionId),
            QSharedPointer<StringAnswer>::create(QStringLiteral("written on the phone"), ValidationItem())));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{executionId});
        QCOMPARE(AccountDataShelf::unsentWork().executions, 1);
        MetaCall::invoke(&fixture.model, "leaveExecution");

        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        if (kind == QLatin1String("submission"))
            connman.setState(QStringLiteral("online"));
        else
            emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        QVERIFY2(fixture.errors().isEmpty(), qPrintable(fixture.errors().join('\n')));
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(AccountDataShelf::unsentWork().executions, 0);
    }

    void aQueuedExecutionWithoutItsTaskIsReportedOnceAndKept()
    {
        SendingFixture fixture;
        fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
        const QString photo = fixture.takePhoto(6);
        fixture.acceptPhotos(6);
        fixture.accept(6);
        fixture.openOwnTask();
        // A refresh of an older release took its task row away (refreshes now keep it).
        QSqlQuery removed;
        QVERIFY(removed.exec(QStringLiteral("DELETE FROM taskdbitem WHERE executionId = 6")));
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);

        for (int run = 1; run <= 2; ++run) {
            emit fixture.model.restartBackgroundSending();
            TRY_COMPARE(hidden.count(), run);
        }
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(fixture.errors().size(), 1);
        QVERIFY2(fixture.errors().first().contains(QStringLiteral("№6")), qPrintable(fixture.errors().first()));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
        QVERIFY(QFileInfo::exists(photo));
        QCOMPARE(fixture.pendingRows(6), 1);
    }

    void aRefusalOfTheBusyUploadSaysWhatRuns_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sentLater");
        QTest::newRow("Send") << QStringLiteral("sendAnswers")
                              << QStringLiteral("Отправка файлов уже идёт: задание будет отправлено после неё")
                              << true;
        QTest::newRow("backup") << QStringLiteral("sendBackups")
                                << QStringLiteral("Отправка файлов уже идёт: бэкап не отправлен. Отправьте его ещё "
                                                  "раз, когда она завершится.")
                                << false;
    }

    void aRefusalOfTheBusyUploadSaysWhatRuns()
    {
        QFETCH(QString, action);
        QFETCH(QString, shown);
        QFETCH(bool, sentLater);
        SendingFixture fixture;
        fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
        fixture.takePhoto(6);
        // Held until the inspector's action has been refused.
        fixture.acceptPhotos(6, 0, true);
        fixture.accept(6);
        fixture.openOwnTask();
        fixture.accept(5);
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);

        // The queue's upload of execution 6 holds the group when the inspector acts on execution 5.
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(fixture.server().requests(kPost, QStringLiteral("/api/v1/executions/6/images")).size(), 1);
        MetaCall::invoke(&fixture.model, action.toLatin1().constData());
        TRY_COMPARE(fixture.errors().size(), 1);
        QCOMPARE(fixture.errors().first(), messageOf(InfoConnectionsModel::ERROR, shown));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QCOMPARE(hidden.count(), 0);
        fixture.server().releaseHeld();
        TRY_COMPARE(hidden.count(), 1);

        QCOMPARE(readyIds(fixture.storage()), sentLater ? QList<int>{5} : QList<int>());
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 2);
        QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), sentLater ? 1 : 0);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
    }

    /** An execution without its task is told once, and the inspector's next sign-in neither tells nor sends it. */
    void aQueuedExecutionWithoutItsTaskIsToldOnceAcrossSignIns()
    {
        SendingFixture fixture;
        fixture.signIn(QStringLiteral("first"));
        fixture.storeReady(6);
        fixture.accept(6);
        fixture.openOwnTask();
        // Taken away by a refresh of an older release.
        QSqlQuery removed;
        QVERIFY(removed.exec(QStringLiteral("DELETE FROM taskdbitem WHERE executionId = 6")));
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.errors().size(), 1);

        AccountPage account(fixture);
        account.signOut();
        fixture.signIn(QStringLiteral("second"));
        emit fixture.model.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 2);
        QCOMPARE(fixture.errors().size(), 1);
        QVERIFY2(fixture.errors().last().contains(QStringLiteral("№6")), qPrintable(fixture.errors().last()));
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
    }

    /**
     * Inspector A leaves work ready to send; inspector B signs in through the identity provider, whose
     * profile is on its way while the queue is started: nothing goes out, under anybody's token, and A's
     * sign-in stays the stored one until B's profile has come.
     */
    void theQueueWaitsWhileAnExternalSignInIsDecided()
    {
        SendingFixture fixture;
        REQUIRE_WRITTEN(fixture.settings()->setAgent(AgentData(QStringLiteral("a@example.org"), 1, QString(),
                                                               QString(), QString(), QString(), {}, false,
                                                               QStringLiteral("inspector"), 0)));
        fixture.signIn(QStringLiteral("TOKEN-OF-A-51aa"));
        fixture.storeReady(6);
        fixture.accept(6);
        MetaCall::invoke(&fixture.model, "leaveExecution");
        QSignalSpy announced(&fixture.model, &TaskProgressViewModel::showBackgroundSendNotify);

        ExternalSignIn external(fixture);
        external.beginWithTheProfileHeld(fixture);
        TRY_COMPARE(fixture.server().requests(QStringLiteral("GET"), ExternalSignIn::profilePath()).size(), 1);
        // The profile is asked with B's values, which are not stored yet.
        QCOMPARE(fixture.server().requests(QStringLiteral("GET"), ExternalSignIn::profilePath()).first()
                     .header("access-token"),
                 QByteArray(ExternalSignIn::token));
        QCOMPARE(fixture.settings()->accessToken(), QByteArray("TOKEN-OF-A-51aa"));

        emit fixture.model.restartBackgroundSending();
        QTest::qWait(500);
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
        QCOMPARE(announced.count(), 0);
        QCOMPARE(fixture.shown(queuedSentText(fixture, 6)), 0);

        fixture.server().releaseHeld();
        TRY_COMPARE(external.signedIn, 1);
        QCOMPARE(external.failures, QStringList());
        QCOMPARE(fixture.settings()->accessToken(), QByteArray(ExternalSignIn::token));
        // The account is another one: the sign-in page empties A's data, as after any sign-in of another user.
        QVERIFY(external.login.isAnotherUser());
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
    }

    /** The program ends while B's profile is on its way: the next start finds nobody signed in. */
    void aProgramEndedDuringAnExternalSignInStartsSignedOut()
    {
        SendingFixture fixture;
        fixture.signIn(QStringLiteral("TOKEN-OF-A-51aa"));
        fixture.storeReady(6);
        AccountPage account(fixture);
        account.signOut();

        ExternalSignIn external(fixture);
        external.beginWithTheProfileHeld(fixture);
        TRY_COMPARE(fixture.server().requests(QStringLiteral("GET"), ExternalSignIn::profilePath()).size(), 1);

        // What a program started now reads: the files on the disk.
        QCOMPARE(settingsFilesHolding(fixture.settings(), ExternalSignIn::token), QStringList());
        QCOMPARE(settingsFilesHolding(fixture.settings(), "TOKEN-OF-A-51aa"), QStringList());
        SettingsStore restarted(fixture.settings()->userFilePath(), fixture.settings()->deploymentFilePath());
        QVERIFY(!restarted.hasAuthHeaders());
        QCOMPARE(fixture.bodiesTo(answersPath(6)).size(), 0);
    }

    // The body reads the track from storage: fixes the storage refused and memory keeps must be stored
    // first, or they would be missing from what the server takes as the whole track.
    void aSendWaitsForTheTrackFixesKeptInMemory_data()
    {
        QTest::addColumn<bool>("byQueue");
        QTest::newRow("Send pressed") << false;
        QTest::newRow("the queue") << true;
    }

    void aSendWaitsForTheTrackFixesKeptInMemory()
    {
        QFETCH(bool, byQueue);
        RecordingScreen fixture;
        BaseComponentViewModel *track = fixture.openWithTrack();
        QVERIFY(track);
        fixture.accept(5);
        MetaCall::invoke(track, "onResumeTrack");
        auto refused = std::make_unique<RefusedInserts>(QStringLiteral("answeredtrackpointdata"));
        QVERIFY(refused->isActive());
        fixture.move(55.1, 37.1);
        fixture.move(55.2, 37.2);
        QCOMPARE(track->property("pointsCount").toInt(), 2);

        const QString notSent = TaskProgressInteractor::trackPointsNotStoredText();
        if (byQueue) {
            REQUIRE_WRITTEN(fixture.sender.updateExecutionState(5, true));
            QVERIFY(fixture.tickAndWait());
            // The queue's own rule: one failed run says nothing and keeps the mark for a later tick.
            QCOMPARE(fixture.shown(kQueueError), 0);
            QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        } else {
            MetaCall::invoke(&fixture.model, "sendAnswers");
            TRY_COMPARE(fixture.shown(notSent), 1);
            QCOMPARE(readyIds(fixture.storage()), QList<int>{5});
        }
        QTest::qWait(100);
        QCOMPARE(fixture.bodiesTo(answersPath(5)).size(), 0);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("in_progress"));
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QCOMPARE(track->property("pointsCount").toInt(), 2);

        // Space again: the next send stores the kept fixes first, and they go out in the order taken.
        refused.reset();
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        const QList<QByteArray> bodies = fixture.bodiesTo(answersPath(5));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(RecordingScreen::sentLatitudes(bodies.first()), (QList<double>{55.1, 55.2}));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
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
        TRY_COMPARE(hidden.count(), 1);
        const QList<QByteArray> bodies = before->bodiesTo(answersPath(6));
        QCOMPARE(bodies.size(), 1);
        QVERIFY(bodies.first().contains(SendingFixture::answerOf(6).toUtf8()));
        QVERIFY(before->storage()->getExecutionsReadyToSend().isEmpty());
    }
};

TELVARION_TEST(AnswerSendingTest)

#include "AnswerSendingTest.moc"
