#include "../storage/DatabaseFixture.h"
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "interactors/tasks/RejectionReasonInteractor.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QJsonDocument>
#include <QTest>

namespace {

TaskItem cachedTask(int executionId)
{
    TaskItem task;
    task.executionId = executionId;
    task.type = QStringLiteral("my");
    task.name = QStringLiteral("task %1").arg(executionId);
    return task;
}

QList<int> cachedExecutionIds(TaskRepository &tasks)
{
    QList<int> ids;
    for (const TaskItem &task : tasks.getAllocatedTasks())
        ids.append(task.executionId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class RejectionReasonInteractorTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_database;

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void init() { DatabaseFixture::freshDatabase(); }

    void cancelRemovesTheCachedExecutionOnlyOnSuccess_data()
    {
        QTest::addColumn<int>("executionId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("remaining");

        QTest::newRow("accepted") << 12 << 200 << QList<int>({13});
        QTest::newRow("refused") << 12 << 422 << QList<int>({12, 13});
        QTest::newRow("accepted, not cached") << 14 << 200 << QList<int>({12, 13});
    }

    void cancelRemovesTheCachedExecutionOnlyOnSuccess()
    {
        QFETCH(int, executionId);
        QFETCH(int, status);
        QFETCH(QList<int>, remaining);
        RestClient client;
        TaskRepository tasks(&m_database);
        QVERIFY(tasks.saveTasks({cachedTask(12), cachedTask(13)}));
        RejectionReasonInteractor interactor(client.repository.get(), &tasks);
        const QString path = QStringLiteral("/api/v1/actor/executions/%1/cancel").arg(executionId);
        client.transport.server.setReply(QStringLiteral("PUT"), path, status,
                                         status == 200 ? QByteArray(R"({"actor_id":5})")
                                                       : QByteArray(R"({"message":"Нельзя отказаться"})"));

        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            interactor.cancelTask(executionId, QStringLiteral("c"), 3, done, error);
        }, &message));

        QCOMPARE(message, status == 200 ? QString() : QStringLiteral("Нельзя отказаться"));
        QCOMPARE(cachedExecutionIds(tasks), remaining);
        const TestHttpServer::Request request = client.transport.server.requests().constLast();
        QCOMPARE(request.path, path);
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 QJsonDocument::fromJson(R"({"comment":"c","rejection_reason_id":3})").object());
    }

    // A document sent for signing holds its answer through the request's row: the cancelled execution's
    // answers go with their requests, or nothing of them could go at all.
    void cancelTakesTheAnswersWithWhatHangsOnThem_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withRequest");

        QTest::newRow("a completed signing") << QStringLiteral("completed") << true;
        QTest::newRow("a signing in process") << QStringLiteral("in_process") << true;
        QTest::newRow("a refused signing") << QStringLiteral("rejected") << true;
        QTest::newRow("no signing") << QString() << false;
    }

    void cancelTakesTheAnswersWithWhatHangsOnThem()
    {
        QFETCH(QString, status);
        QFETCH(bool, withRequest);
        RestClient client;
        TaskRepository tasks(&m_database);
        StateDataRepository states(&m_database);
        LocalStorage storage(&m_database, &states);
        ExecutionDao *dao = storage.executionDao();
        QVERIFY(tasks.saveTasks({cachedTask(12)}));
        ExecutionData execution;
        execution.id = 12;
        QVERIFY(dao->saveExecution(execution, true));
        AnsweredComponentData document;
        document.id = 1;
        document.chainId = 2;
        document.answeredPosition = 0;
        document.questionId = 3;
        document.executionId = 12;
        document.componentType = ComponentType(ComponentType::Document);
        document.listAnswer = {7};
        AnsweredComponentData text = document;
        text.id = 4;
        text.chainId = 5;
        text.componentType = ComponentType(ComponentType::Text);
        text.listAnswer.clear();
        text.stringAnswer = QStringLiteral("Нарушений нет");
        QVERIFY(dao->saveAnsweredComponents({document, text}, QStringLiteral("INSERT OR REPLACE")));
        if (withRequest) {
            SignRequestDbItem request(9, status, 12, 1, 2, 3, 0);
            request.documentFileIds = QList<int>{70};
            QVERIFY(dao->saveSignRequest(request, true));
        }
        AttachmentItem file;
        file.id = 7;
        file.serverId = 70;
        file.executionId = 12;
        file.componentId = 1;
        file.type = ComponentType(ComponentType::Document);
        file.fileUrl = QStringLiteral("act.pdf");
        file.serverUrl = QStringLiteral("/files/70");
        file.uploaded = true;
        QVERIFY(storage.saveFileAttachment(file));
        // The server holds all of it: nothing unsent keeps the execution.
        QVERIFY(UnsentExecutions::recordAccepted(12, storage.executionRevision(12).value_or(0)));
        RejectionReasonInteractor interactor(client.repository.get(), &tasks, &storage);
        client.transport.server.setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/executions/12/cancel"),
                                         200, QByteArray(R"({"actor_id":5})"));

        QVERIFY(settles([&](auto done, auto error) {
            interactor.cancelTask(12, QStringLiteral("c"), 3, done, error);
        }));

        QVERIFY(storage.getExecutionAnswers(12).components.isEmpty());
        QVERIFY(dao->getSignRequestsByComponent(12, 1, 2, 0, 3).isEmpty());
        QVERIFY(storage.getFileAttachments(12).isEmpty());
    }

    void removeTaskFromDbSelectsByExecutionId()
    {
        TaskRepository tasks(&m_database);
        QVERIFY(tasks.saveTasks({cachedTask(12), cachedTask(13)}));
        RejectionReasonInteractor interactor(nullptr, &tasks);

        TaskItem other = cachedTask(12);
        other.name = QStringLiteral("renamed");
        other.type = QStringLiteral("in_progress");
        interactor.removeTaskFromDb(other);

        QCOMPARE(cachedExecutionIds(tasks), QList<int>({13}));
    }

    void reasonsArriveAsTheServerListsThem()
    {
        RestClient client;
        TaskRepository tasks(&m_database);
        RejectionReasonInteractor interactor(client.repository.get(), &tasks);
        client.transport.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/rejection_reasons"),
                                         200, R"([{"id":3,"name":"Болею","position":1,"comment_required":false},
                                                  {"id":4,"name":"Другое","position":2}])");

        QList<RejectionReasonItem> reasons;
        QVERIFY(settles([&](auto done, auto error) { interactor.getRejectionReasons(storing(&reasons, done), error); }));
        QCOMPARE(reasons.size(), 2);
        QCOMPARE(reasons.at(0).id, 3);
        QCOMPARE(reasons.at(1).name, QStringLiteral("Другое"));
    }
};

TELVARION_TEST(RejectionReasonInteractorTest)
#include "RejectionReasonInteractorTest.moc"
