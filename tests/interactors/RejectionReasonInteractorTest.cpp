/*
 * Runs the rejection-reason interactor against a local test HTTP server and a fresh database, and
 * checks what reaches the server and what stays in the task cache. A cancel goes out as a PUT; the
 * cached row disappears only after the server accepts it, while a refusal hands the server's own
 * text to the error callback. Local removal and the loading of the reasons are checked separately.
 * Each test builds its own repository on the shared database manager, so the database must be
 * recreated before it runs.
 */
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

// Sorted so that comparisons don't depend on the order in which the repository returns its rows.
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

    // Qt Test calls this before every test function and before every data row, so the executions
    // saved for one row can't leak into the next.
    void init() { DatabaseFixture::freshDatabase(); }

    void cancelRemovesTheCachedExecutionOnlyOnSuccess_data()
    {
        QTest::addColumn<int>("executionId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("remaining");

        QTest::newRow("accepted") << 12 << 200 << QList<int>({13});
        QTest::newRow("refused") << 12 << 422 << QList<int>({12, 13});
        // Execution 14 was never saved: the server's acceptance must still count as success and
        // leave 12 and 13 alone.
        QTest::newRow("accepted, not cached") << 14 << 200 << QList<int>({12, 13});
    }

    void cancelRemovesTheCachedExecutionOnlyOnSuccess()
    {
        QFETCH(int, executionId);
        QFETCH(int, status);
        QFETCH(QList<int>, remaining);
        RestClient client;
        TaskRepository tasks(&m_database);
        // The second task, 13, shows that a cancel removes one row and not the whole cache.
        QVERIFY(tasks.saveTasks({cachedTask(12), cachedTask(13)}));
        RejectionReasonInteractor interactor(client.repository.get(), &tasks);
        const QString path = QStringLiteral("/api/v1/actor/executions/%1/cancel").arg(executionId);
        client.transport.server.setReply(QStringLiteral("PUT"), path, status,
                                         status == 200 ? QByteArray(R"({"actor_id":5})")
                                                       : QByteArray(R"({"message":"Нельзя отказаться"})"));

        QString message;
        // A refusal also settles, so this passes for status 422 too; the two outcomes are told
        // apart by the message, which stays empty on success.
        QVERIFY(settles([&](auto done, auto error) {
            interactor.cancelTask(executionId, QStringLiteral("c"), 3, done, error);
        }, &message));

        QCOMPARE(message, status == 200 ? QString() : QStringLiteral("Нельзя отказаться"));
        QCOMPARE(cachedExecutionIds(tasks), remaining);
        const TestHttpServer::Request request = client.transport.server.requests().constLast();
        QCOMPARE(request.path, path);
        // Compared as parsed objects, so key order and spacing in the body don't matter.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 QJsonDocument::fromJson(R"({"comment":"c","rejection_reason_id":3})").object());
    }

    // A document sent for signing holds its answer through the request's row: the cancelled execution's
    // answers go with their requests, or nothing of them could go at all.
    void removeTaskFromDbSelectsByExecutionId()
    {
        TaskRepository tasks(&m_database);
        QVERIFY(tasks.saveTasks({cachedTask(12), cachedTask(13)}));
        // Local removal must work without a REST repository, since none is given here.
        RejectionReasonInteractor interactor(nullptr, &tasks);

        TaskItem other = cachedTask(12);
        // Name and type now differ from the saved row, so only the execution id 12 can still match
        // it.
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
        // The second reason leaves out comment_required and must still arrive in the list.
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
