#include "../viewmodels/SendingFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

enum class Road { Screen, Queue };
enum class Step { PhotoUpload, VideoUpload, DocumentUpload, AudioUpload, Answers, Backup, ActivityAnswers, NoticeAnswers };
enum class Failure { Status500, Status503, Status404, Refused, TimeOut, Unusable };

constexpr int ownTask = 6;
constexpr int shortTimeoutMs = 300;
// Nothing listens there: the local server takes connections on 127.0.0.1 only.
const QString refusingHost = QStringLiteral("127.0.0.2");
const QString serverHost = QStringLiteral("127.0.0.1");
const QByteArray uploadAccepted = R"({"id":900,"url":"https:\/\/files.example\/900","size":12})";

/** A file the inspector attached to a component of the own task, and where the server takes it. */
struct FileKind
{
    ComponentType::Kind kind = ComponentType::Photo;
    int componentId = 16;
    QString path;
    QString extension;
};

FileKind fileKind(Step step)
{
    const auto path = [](const char *rest) { return QStringLiteral("/api/v1/executions/%1/").arg(ownTask) + rest; };
    switch (step) {
    case Step::VideoUpload:
        return {ComponentType::Video, 17, path("videos/"), QStringLiteral("mp4")};
    case Step::DocumentUpload:
        return {ComponentType::Document, 18, path("document_file"), QStringLiteral("pdf")};
    case Step::AudioUpload:
        return {ComponentType::Audio, 19, path("audios"), QStringLiteral("m4a")};
    default:
        return {ComponentType::Photo, 16, path("images"), QStringLiteral("jpg")};
    }
}

bool isUpload(Step step)
{
    return step == Step::PhotoUpload || step == Step::VideoUpload || step == Step::DocumentUpload
        || step == Step::AudioUpload;
}

/** The attachment rows as the next run reads them. */
QList<QPair<bool, int>> fileRows(LocalStorage *storage, int executionId)
{
    QList<QPair<bool, int>> rows;
    for (const AttachmentItem &row : storage->getFileAttachments(executionId))
        rows.append({row.uploaded, row.serverId});
    return rows;
}

} // namespace

/**
 * One execution ready to send, of the kind the step needs, on the execution screen and in the queue; every
 * other request of the send is answered well, so that the step under test is the one that fails.
 */
struct SendRoad : SendingFixture
{
    Road road;
    Step step;
    int executionId = -1;
    QString method = kPost;
    QString path;
    QByteArray accepted = kAccepted;
    /** The execution's file on the device; empty for executions sent without files. */
    QString file;
    const int defaultJsonTimeoutMs = client.transport.manager.replyTimeoutMs();
    const int defaultUploadTimeoutMs = client.uploads.replyTimeoutMs();

    SendRoad(Road road, Step step)
        : road(road)
        , step(step)
    {
        if (step == Step::ActivityAnswers) {
            executionId = storeReadyActivity();
            method = QStringLiteral("PUT");
            path = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");
            accepted = R"({"appeal_id":"ap"})";
        } else if (step == Step::NoticeAnswers) {
            const QString submission = receiveNoticeSubmission(*this);
            if (submission.isEmpty())
                return;
            executionId = storage()->localExecutionId(submission, -1);
            stateManager.addTask(executionId, 0);
            model.loadNoticeDataAndBuildChains(executionId, submission, QStringLiteral("my"), QStringLiteral("K"));
            // Marked as its Send marks it: with where the submission goes, for the queue.
            REQUIRE_WRITTEN(sender.updateExecutionState(executionId, true));
            path = QStringLiteral("/api/v3/notices/K/submissions/%1/answers").arg(submission);
        } else {
            executionId = ownTask;
            storeOwnTask();
            if (isUpload(step))
                accepted = uploadAccepted;
            path = isUpload(step) ? fileKind(step).path
                 : step == Step::Backup ? QStringLiteral("/api/v1/executions/%1/backups").arg(ownTask)
                                        : answersPath(ownTask);
        }
        serveWell();
    }

    /** Own task 6 answered, with one file of each kind's component; a file the step does not upload is up already. */
    void storeOwnTask()
    {
        ReserveData content = ExecutionFixture::twoChains(ownTask);
        for (const Step kind : {Step::PhotoUpload, Step::VideoUpload, Step::DocumentUpload, Step::AudioUpload}) {
            const FileKind file = fileKind(kind);
            content.components.append(
                ExecutionFixture::component(file.componentId, file.kind, 1, 101, file.componentId, ownTask));
        }
        storeReady(ownTask, QStringLiteral("OUR_TASKS"), content);
        const FileKind kind = fileKind(step);
        const ComponentIdItem key(kind.componentId, 1, 0, 101, ownTask);
        file = writeFile(paths.componentAttachmentFilePath(key, true, ComponentType(kind.kind), kind.extension),
                         MediaFiles::jpegWithExif());
        AttachmentItem row;
        row.fileUrl = file;
        row.type = ComponentType(kind.kind);
        row.executionId = ownTask;
        row.componentId = kind.componentId;
        row.id = storage()->addFileAttachment(row);
        REQUIRE_WRITTEN(row.id > 0);
        if (!isUpload(step)) {
            row.serverId = 800;
            row.serverUrl = QStringLiteral("https://files.example/800");
            REQUIRE_WRITTEN(storage()->recordUploadedFile(row));
        }
    }

    /** Every request of the sending roads is answered as the server answers a good one. */
    void serveWell()
    {
        // A well-served request is never ended by the short limit of the time-out rows, however busy the machine.
        client.transport.manager.setReplyTimeoutMs(defaultJsonTimeoutMs);
        client.uploads.setReplyTimeoutMs(defaultUploadTimeoutMs);
        client.api->setServerHost(serverHost);
        server().releaseHeld();
        for (const Step kind : {Step::PhotoUpload, Step::VideoUpload, Step::DocumentUpload, Step::AudioUpload})
            server().setReply(kPost, fileKind(kind).path, 200, uploadAccepted);
        server().setReply(kPost, answersPath(ownTask), 200, kAccepted);
        server().setReply(kPost, QStringLiteral("/api/v1/executions/%1/backups").arg(ownTask), 200, kAccepted);
        server().setReply(method, path, 200, accepted);
    }

    void fail(Failure failure)
    {
        TestHttpServer::Reply reply;
        reply.body = "<html>Something went wrong</html>";
        switch (failure) {
        case Failure::Status500:
            reply.status = 500;
            break;
        case Failure::Status503:
            reply.status = 503;
            break;
        case Failure::Status404:
            reply.status = 404;
            break;
        case Failure::Refused:
            client.api->setServerHost(refusingHost);
            return;
        case Failure::TimeOut:
            // Let go when the server is served well again, long after the client gave up. Only this row
            // shortens the limit, and only once the scene is set.
            client.transport.manager.setReplyTimeoutMs(shortTimeoutMs);
            client.uploads.setReplyTimeoutMs(shortTimeoutMs);
            reply.held = true;
            reply.body = accepted;
            break;
        case Failure::Unusable:
            reply.status = 200;
            break;
        }
        server().setReply(method, path, reply);
    }

    /** One send by the road, to its end: the screen hides its busy indicator, the queue's tick its notice. */
    bool send()
    {
        if (road == Road::Screen) {
            const int idle = static_cast<int>(parts.events.count(QStringLiteral("idle")));
            MetaCall::invoke(&model, step == Step::Backup ? "sendBackups" : "sendAnswers");
            return QTest::qWaitFor([&] { return parts.events.count(QStringLiteral("idle")) > idle; },
                                   EventWait::limitMs);
        }
        return tickAndWait();
    }

    bool isReadyToSend()
    {
        for (const ExecutionData &execution : storage()->getExecutionsReadyToSend()) {
            if (execution.id == executionId)
                return true;
        }
        return false;
    }

    int stepRequests() const { return client.transport.server.requests(method, path).size(); }

    /** What a send that reached its end tells. */
    QString successText() const
    {
        if (step == Step::Backup)
            return QStringLiteral("info: Бэкап №%1 успешно отправлен.").arg(executionId);
        if (road == Road::Queue)
            return QStringLiteral("info: Отложенное задание %1 успешно отправлено")
                .arg(sender.storedExecutionName(executionId));
        return QStringLiteral("info: Данные успешно отправлены");
    }

    /** The lists the execution's cached tasks are in. */
    QStringList taskLists() const
    {
        QStringList lists;
        for (const TaskItem &task : tasks->getTasksByExecutionId(executionId))
            lists.append(task.type);
        return lists;
    }

    QStringList successes() const { return parts.events.filter(QStringLiteral("успешно")); }
};

class SendRoadFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // A send that fails at any step, in any way, leaves everything of the execution for a later send, which
    // sends it once: the screen tells one error and the inspector sends again; the queue tells nothing, keeps
    // the mark and sends it at its next tick by itself.
    void everyFailedStepLeavesTheExecutionToALaterSend_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("failure");

        const QPair<Road, const char *> roads[] = {{Road::Screen, "screen"}, {Road::Queue, "queue"}};
        const QPair<Step, const char *> steps[] = {
            {Step::PhotoUpload, "photo upload"},       {Step::VideoUpload, "video upload"},
            {Step::DocumentUpload, "document upload"}, {Step::AudioUpload, "audio upload"},
            {Step::Answers, "answers"},                {Step::Backup, "backup"},
            {Step::ActivityAnswers, "activity step"},  {Step::NoticeAnswers, "notice"}};
        const QPair<Failure, const char *> failures[] = {
            {Failure::Status500, "500"},        {Failure::Status503, "503"},    {Failure::Status404, "404"},
            {Failure::Refused, "refused"},      {Failure::TimeOut, "time-out"}, {Failure::Unusable, "unusable reply"}};
        for (const auto &road : roads) {
            for (const auto &step : steps) {
                // Backups go only from the screen.
                if (road.first == Road::Queue && step.first == Step::Backup)
                    continue;
                for (const auto &failure : failures)
                    QTest::addRow("%s, %s, %s", road.second, step.second, failure.second)
                        << int(road.first) << int(step.first) << int(failure.first);
            }
        }
    }

    void everyFailedStepLeavesTheExecutionToALaterSend()
    {
        QFETCH(int, road);
        QFETCH(int, step);
        QFETCH(int, failure);
        SendRoad fixture{Road(road), Step(step)};
        MessageCatcher quiet;
        QVERIFY(fixture.executionId != -1);
        QVERIFY(fixture.isReadyToSend());
        const bool queue = Road(road) == Road::Queue;
        const AnsweredExecutionData answers = fixture.storage()->getExecutionAnswers(fixture.executionId);
        QVERIFY(!answers.components.isEmpty());
        const auto files = fileRows(fixture.storage(), fixture.executionId);
        const QStringList lists = fixture.taskLists();
        // Errors and warnings: a connection that is not there is told as a warning that the work is kept.
        const QStringList toldBefore = fixture.parts.told();

        fixture.fail(Failure(failure));
        QVERIFY(fixture.send());
        // Anything told twice comes close behind the first.
        QTest::qWait(100);

        const QStringList told = fixture.parts.told().mid(toldBefore.size());
        QVERIFY2(told.size() == (queue ? 0 : 1), qPrintable(told.join(QLatin1Char('|'))));
        // A server that cannot be reached leaves the answers to go by themselves, as a lost connection does.
        if (!queue && Failure(failure) == Failure::Refused && Step(step) != Step::Backup)
            QCOMPARE(told.first(), QStringLiteral("warning: Соединение с сервером прервано. Данные сохранены на "
                                                  "вашем устройстве и отправятся на сервер сразу же после "
                                                  "появления доступа."));
        QCOMPARE(fixture.successes(), QStringList());
        // One try a tick: the queue keeps the mark for the next one, the screen and backups leave it be.
        QVERIFY(fixture.isReadyToSend());
        if (Failure(failure) != Failure::Refused)
            QCOMPARE(fixture.stepRequests(), 1);
        QCOMPARE(fixture.storage()->getExecutionAnswers(fixture.executionId), answers);
        QCOMPARE(fileRows(fixture.storage(), fixture.executionId), files);
        if (!fixture.file.isEmpty())
            QVERIFY(QFileInfo::exists(fixture.file));
        QCOMPARE(fixture.taskLists(), lists);

        // The server is well now: the inspector sends it again, or the queue's next tick does.
        fixture.serveWell();
        const int stepRequests = fixture.stepRequests();
        const int answersRequests = fixture.requestsTo(answersPath(ownTask));
        QVERIFY(fixture.send());
        QTest::qWait(100);

        QVERIFY2(fixture.parts.told().size() == toldBefore.size() + told.size(),
                 qPrintable(fixture.parts.told().join(QLatin1Char('|'))));
        QCOMPARE(fixture.successes(), QStringList{fixture.successText()});
        QCOMPARE(fixture.stepRequests(), stepRequests + 1);
        if (isUpload(Step(step))) {
            QCOMPARE(fixture.requestsTo(answersPath(ownTask)), answersRequests + 1);
            for (const AttachmentItem &row : fixture.storage()->getFileAttachments(fixture.executionId))
                QVERIFY(row.uploaded && row.serverId == 900);
        }
        // A backup leaves the execution to be sent; a send takes it off the list.
        QCOMPARE(fixture.isReadyToSend(), Step(step) == Step::Backup);
    }
};

TELVARION_TEST(SendRoadFaultsTest)

#include "SendRoadFaultsTest.moc"
