#include "AccountFixture.h"
#include "../storage/DatabaseFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/text/StringAnswer.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString POST = QStringLiteral("POST");
const QString answersPath = QStringLiteral("/api/v1/executions/5/answers");
// The newest schema without the revisions of executions.
constexpr int olderVersion = 7;

} // namespace

/**
 * A database left on an older schema, as a start on a full disk leaves it: its migrations are applied
 * within the session once space is back, the inspector hears of it once, and a send made on it is
 * settled as the server took it.
 */
class OlderSchemaSendingTest : public AccountTestCase
{
    Q_OBJECT

private:
    /** Execution 5 answered and marked ready to send, of the inspector signed in. */
    void storeReady()
    {
        f->storeSignIn(1, QStringLiteral("inspector"));
        REQUIRE_WRITTEN(f->storage.saveReserveData(ExecutionFixture::twoChains(5)));
        TaskItem task;
        task.executionId = 5;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        REQUIRE_WRITTEN(f->tasks.saveTask(task));
        // Opened as its page opens it: the answered chains are built and stored.
        TaskStateManager graph(&f->tasks, nullptr, &f->storage, nullptr);
        TaskProgress progress(&f->storage, &graph);
        graph.setProgress(&progress);
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(5));
        REQUIRE_WRITTEN(f->storage.saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("a"), ValidationItem())));
        REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, true));
    }

    void takeSchemaBack()
    {
        QString error;
        QVERIFY2(MigrationManager::unrollTo(&error, olderVersion), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), olderVersion);
        QVERIFY(!DatabaseFixture::tableNames().contains(QStringLiteral("executionrevision")));
    }

    /** The queue runs as when the network comes back, until its run ended. */
    void sendQueue()
    {
        QSignalSpy ended(&f->progressViewModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        emit f->progressViewModel.restartBackgroundSending();
        TRY_VERIFY(ended.count() > 0);
    }

    void verifySettled()
    {
        QCOMPARE(f->server().requests(POST, answersPath).size(), 1);
        QVERIFY(f->progressInteractor.getStoredExecutions().isEmpty());
        QCOMPARE(f->tasks.getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
        // Nothing is left to send again.
        sendQueue();
        QTest::qWait(100);
        QCOMPARE(f->server().requests(POST, answersPath).size(), 1);
    }

private slots:
    void aStartOnAFullDiskCatchesUpWhenSpaceIsBack()
    {
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        QVERIFY(renewIn(disk.path()));
        storeReady();
        takeSchemaBack();

        QVERIFY(disk.fill());
        // The program starts as it does, on the full disk.
        DatabaseManager::openDatabase();
        QVERIFY(DatabaseManager::isSchemaBehind());
        QVERIFY(DatabaseManager::isSchemaBehindForLackOfSpace());
        f->build();
        QVERIFY(invoke(f->loginModel.get(), "trySkipLogin").toBool());
        QVERIFY(invoke(f->loginModel.get(), "trySkipLogin").toBool());
        const QString told = QStringLiteral("error: ") + SystemModel::storageBehindText(true);
        QCOMPARE(f->shown.count(told), 1);

        disk.free();
        f->server().setReply(POST, answersPath, 200, R"({"success":true})");
        sendQueue();
        QVERIFY(!DatabaseManager::isSchemaBehind());
        QVERIFY(DatabaseFixture::tableNames().contains(QStringLiteral("executionrevision")));
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        verifySettled();
        QVERIFY(invoke(f->loginModel.get(), "trySkipLogin").toBool());
        QCOMPARE(f->shown.count(told), 1);
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")).size(), 1);

        f = nullptr;
        m_environment.reset();
    }

    /** Whatever kept the schema older, a send nothing changed during is not taken for a changed one. */
    void aSendOnTheOlderSchemaSettlesAsAccepted()
    {
        storeReady();
        takeSchemaBack();
        f->build();
        f->server().setReply(POST, answersPath, 200, R"({"success":true})");
        sendQueue();
        verifySettled();
    }

    /**
     * On the current schema a revision that cannot be read is no sign of an older one: the server's answer
     * cannot be matched with what is stored, so the execution stays ready for a later send.
     */
    void aSendWhoseRevisionCannotBeReadKeepsItsMark()
    {
        storeReady();
        f->build();
        QSqlQuery hide;
        QVERIFY2(hide.exec(QStringLiteral("ALTER TABLE executionrevision RENAME TO executionrevision_hidden")),
                 qPrintable(hide.lastError().text()));
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        f->server().setReply(POST, answersPath, 200, R"({"success":true})");
        sendQueue();
        QCOMPARE(f->server().requests(POST, answersPath).size(), 1);
        const QList<ExecutionData> stored = f->progressInteractor.getStoredExecutions();
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first().isReadyToSend);
        QVERIFY(hide.exec(QStringLiteral("ALTER TABLE executionrevision_hidden RENAME TO executionrevision")));
    }
};

TELVARION_TEST(OlderSchemaSendingTest)

#include "OlderSchemaSendingTest.moc"
