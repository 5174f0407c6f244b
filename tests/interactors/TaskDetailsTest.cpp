/*
 * Checks how the details of a task are fetched, assigned, stored, measured and cleared, and how
 * test chains are shuffled. The tests that talk to the server set a task reply and the replies for
 * its files, then call the interactor with callbacks that log their names in order. They compare
 * that log with the request counts, the database rows and the files on disk. Many expected values
 * come from taskCardExecutionReply: execution 4, entity file 31 and answer photo 51. The shuffle
 * test needs neither server nor database, since it calls a static function on plain data.
 */
#include "EventWait.h"
#include "TaskCardReply.h"
#include "TaskDetailsFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "common/utils/GeoUtils.h"

#include <QTest>

#include <algorithm>

namespace {

// Read by getExecution() with GET, while assignTask() uses the next path with PUT;
// replyExecution() serves the same body for both.
const QString executionPath = QStringLiteral("/api/v1/executions/4/questions");
const QString assignPath = QStringLiteral("/api/v1/actor/executions/4/assign");
const QString serverErrorText = QStringLiteral("Ошибка загрузки файла (InternalServerError). HTTP ошибка: 500");

const char *const executionReply = taskCardExecutionReply;

// The type given here is the one before the use case runs. Tests pass "new" or "in_progress" and
// expect "my" afterwards, so a type that was not updated is noticed.
TaskItem task(int executionId, const QString &type)
{
    TaskItem item;
    item.executionId = executionId;
    item.type = type;
    item.name = QStringLiteral("task %1").arg(executionId);
    return item;
}

/** What the callbacks of one use case received, in order. */
struct Calls
{
    // One list records which callbacks ran, how often and in what order, so a single comparison
    // covers all three.
    QStringList order;
    TaskItem task;
    QString message;

    // The returned function writes through this, so the Calls object has to stay in place for as
    // long as the use case may still answer.
    TaskDetailsInteractor::TaskCallback success()
    {
        return [this](const TaskItem &item) {
            order.append(QStringLiteral("success"));
            task = item;
        };
    }
    TaskDetailsInteractor::ErrorCallback failure(const QString &name)
    {
        // The name tells the error callbacks of one call apart. They share message, which
        // therefore holds the text of the latest failure.
        return [this, name](const QString &text) {
            order.append(name);
            message = text;
        };
    }
};

// The fourth argument follows from the chain, 101 for chain 1 and 102 for chain 2, so the
// components of one chain share it.
ComponentData chainComponent(int id, int chainId, int position)
{
    return ExecutionFixture::component(id, ComponentType::InputString, chainId, 100 + chainId, position);
}

SelectedComponentData selectedComponent(int id, int chainId, int position)
{
    SelectedComponentData component;
    component.id = id;
    component.selectedChainId = chainId;
    component.position = position;
    return component;
}

// Sorting drops the order and keeps the set: positions 3,1,2 and 1,2,3 both give 1,2,3, while a
// lost or doubled position still shows.
QList<int> sortedPositionsOfChain(const ReserveData &content, int chainId)
{
    QList<int> positions;
    for (const ComponentData &component : content.components) {
        if (component.chainId == chainId)
            positions.append(component.position);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

} // namespace

class TaskDetailsTest : public QObject
{
    Q_OBJECT

private:
    // The reply names its files by full address, and the base address is known only once the
    // fixture's server exists. arg() puts it into both places of %1, the entity file and the
    // answer photo.
    void replyExecution(TaskDetailsFixture &fixture, const QString &method, const QString &path)
    {
        fixture.server().setReply(method, path, 200, QString::fromUtf8(executionReply).arg(fixture.server().baseUrl()).toUtf8());
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // A file that fails does not undo the assignment: success comes first, the download error
    // follows, and the task is stored with its new type and marked as downloaded.
    void assignedTaskOpensDespiteAFailedDownload()
    {
        TaskDetailsFixture fixture;
        replyExecution(fixture, QStringLiteral("PUT"), assignPath);
        fixture.serveFile(QStringLiteral("/files/31/plan.pdf"), "{}", 500);
        fixture.serveFile(QStringLiteral("/files/a.jpg"), "photo");

        Calls calls;
        fixture.interactor->assignTask(task(4, QStringLiteral("new")), false, QStringLiteral("my"), calls.success(),
                                       calls.failure(QStringLiteral("error")),
                                       calls.failure(QStringLiteral("downloadError")));
        TRY_COMPARE(calls.order.size(), 2);
        // Two calls have arrived by now; the pause gives a third one the chance to show up in the
        // list.
        QTest::qWait(100);
        QCOMPARE(calls.order, (QStringList{QStringLiteral("success"), QStringLiteral("downloadError")}));
        QCOMPARE(calls.message, serverErrorText);
        // The server could give the photo, but in this run it is not asked for.
        QCOMPARE(fixture.requestsTo(QStringLiteral("/files/a.jpg")), 0);

        QCOMPARE(calls.task.type, QStringLiteral("my"));
        QVERIFY(calls.task.isDownloadedWithServer);
        const QList<TaskItem> stored = fixture.tasks->getTasksByExecutionId(4);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().type, QStringLiteral("my"));
        QVERIFY(stored.first().isDownloadedWithServer);
        QCOMPARE(fixture.storage()->getExecutions(4).size(), 1);
    }

    // With both files served, only success is logged. The two files end up in different places:
    // the entity file in the table attachmententitydata, the answer photo among the execution's
    // file attachments.
    void assignedTaskWithItsFiles()
    {
        TaskDetailsFixture fixture;
        replyExecution(fixture, QStringLiteral("PUT"), assignPath);
        fixture.serveFile(QStringLiteral("/files/31/plan.pdf"), "plan");
        fixture.serveFile(QStringLiteral("/files/a.jpg"), "photo");

        Calls calls;
        fixture.interactor->assignTask(task(4, QStringLiteral("new")), true, QStringLiteral("my"), calls.success(),
                                       calls.failure(QStringLiteral("error")),
                                       calls.failure(QStringLiteral("downloadError")));
        TRY_COMPARE(calls.order, QStringList{QStringLiteral("success")});
        const QVariantList entityFiles = DatabaseFixture::column(QStringLiteral("SELECT url FROM attachmententitydata"));
        QCOMPARE(entityFiles.size(), 1);
        // The url column holds a local path after the download, which is why it can be opened as a
        // file.
        QCOMPARE(fileContent(entityFiles.first().toString()), QByteArray("plan"));
        const QList<AttachmentItem> photos = fixture.storage()->getFileAttachments(4);
        QCOMPARE(photos.size(), 1);
        // 51 is the id of the photo inside the answer; 31 belongs to the entity file.
        QCOMPARE(photos.first().serverId, 51);
        QCOMPARE(fileContent(photos.first().fileUrl), QByteArray("photo"));
    }

    void continuedTaskOpensWhenTheServerDoesNotGiveAFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("reason");

        QTest::newRow("404") << 404 << false
                             << QStringLiteral("Ошибка загрузки файла (ContentNotFoundError). HTTP ошибка: 404");
        QTest::newRow("500") << 500 << false << serverErrorText;
        // The status is 200 and the body breaks off, so the expected reason names the closed
        // connection and has no HTTP status.
        QTest::newRow("dropped connection") << 200 << true
                                            << QStringLiteral("Ошибка загрузки файла (RemoteHostClosedError)");
    }

    /**
     * The task is continued while the server cannot give a file its answers name: the task opens, its row of the
     * file is stored without a file (the page fetches it again), and the words name the question, after success.
     */
    void continuedTaskOpensWhenTheServerDoesNotGiveAFile()
    {
        QFETCH(int, status);
        QFETCH(bool, dropped);
        QFETCH(QString, reason);
        TaskDetailsFixture fixture;
        replyExecution(fixture, QStringLiteral("GET"), executionPath);
        TestHttpServer::Reply file;
        file.status = status;
        // The body is much longer than the 100 set as the drop point, so the connection ends
        // before the reply is complete.
        file.body = dropped ? QByteArray(4096, 'p') : QByteArray("{}");
        if (dropped)
            file.dropAfter = 100;
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/a.jpg"), file);

        Calls calls;
        fixture.interactor->getExecution(task(4, QStringLiteral("in_progress")), QStringLiteral("my"),
                                         calls.success(), calls.failure(QStringLiteral("error")),
                                         calls.failure(QStringLiteral("filesError")));
        TRY_COMPARE(calls.order.size(), 2);
        QCOMPARE(calls.order, (QStringList{QStringLiteral("success"), QStringLiteral("filesError")}));
        // The word in the quotes is the question's title from the reply. Only the start and the
        // end of the message are compared, so text between the reason and the closing sentence is
        // left open.
        QVERIFY2(calls.message.startsWith(QStringLiteral("Файл ответа на вопрос «question» не загружен с сервера: ")
                                          + reason),
                 qPrintable(calls.message));
        QVERIFY2(calls.message.endsWith(QStringLiteral("Загрузка повторится, когда вопрос откроют.")),
                 qPrintable(calls.message));
        // Entity files are not fetched here; the task is saved as continued.
        QCOMPARE(fixture.requestsTo(QStringLiteral("/files/31/plan.pdf")), 0);
        // value(0) gives a default task when none is stored, so a missing row fails the comparison
        // instead of reading past the end.
        QCOMPARE(fixture.tasks->getTasksByExecutionId(4).value(0).type, QStringLiteral("my"));
        const QList<AttachmentItem> rows = fixture.storage()->getFileAttachments(4);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().serverId, 51);
        // The row has a server id but no local path, and still counts as being on the server.
        QCOMPARE(rows.first().fileUrl, QString());
        QVERIFY(rows.first().isOnServer());
    }

    /** Opened again, a file a row holds on the phone is not fetched again, and no second row is stored for it. */
    void continuedTaskKeepsOneRowPerServerFile()
    {
        TaskDetailsFixture fixture;
        replyExecution(fixture, QStringLiteral("GET"), executionPath);
        fixture.serveFile(QStringLiteral("/files/a.jpg"), "photo");
        // Calls is new in each pass, so the log of the second opening cannot hide behind the
        // success of the first.
        for (int opening = 1; opening <= 2; ++opening) {
            Calls calls;
            fixture.interactor->getExecution(task(4, QStringLiteral("in_progress")), QStringLiteral("my"),
                                             calls.success(), calls.failure(QStringLiteral("error")),
                                             calls.failure(QStringLiteral("filesError")));
            TRY_COMPARE(calls.order, QStringList{QStringLiteral("success")});
        }
        // Two openings, one request: the second one finds the file the row already points to.
        QCOMPARE(fixture.requestsTo(QStringLiteral("/files/a.jpg")), 1);
        const QList<AttachmentItem> rows = fixture.storage()->getFileAttachments(4);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(fileContent(rows.first().fileUrl), QByteArray("photo"));

        // The file gone from the phone (a send's clean-up) is fetched into the same row.
        QVERIFY(QFile::remove(rows.first().fileUrl));
        Calls calls;
        fixture.interactor->getExecution(task(4, QStringLiteral("in_progress")), QStringLiteral("my"),
                                         calls.success(), calls.failure(QStringLiteral("error")),
                                         calls.failure(QStringLiteral("filesError")));
        TRY_COMPARE(calls.order, QStringList{QStringLiteral("success")});
        const QList<AttachmentItem> again = fixture.storage()->getFileAttachments(4);
        QCOMPARE(again.size(), 1);
        // The same row id shows that the existing row was given the new file, not deleted and
        // stored again.
        QCOMPARE(again.first().id, rows.first().id);
        QCOMPARE(fileContent(again.first().fileUrl), QByteArray("photo"));
    }

    // A refused request goes to the general error callback, not to the one for files, with the
    // server's message unchanged. No execution may be left in the database.
    void serverFailureStoresNothing()
    {
        TaskDetailsFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), executionPath, 422, R"({"message":"Нет доступа"})");
        Calls calls;
        fixture.interactor->getExecution(task(4, QStringLiteral("my")), QStringLiteral("my"), calls.success(),
                                         calls.failure(QStringLiteral("error")),
                                         calls.failure(QStringLiteral("filesError")));
        TRY_COMPARE(calls.order, QStringList{QStringLiteral("error")});
        QCOMPARE(calls.message, QStringLiteral("Нет доступа"));
        QVERIFY(fixture.storage()->getExecutions(4).isEmpty());
    }

    void taskDistanceNeedsBothCoordinates_data()
    {
        QTest::addColumn<QByteArray>("coordinates");
        QTest::addColumn<bool>("measured");

        QTest::newRow("two numbers") << QByteArray("[11.0, 21.0]") << true;
        QTest::newRow("one number") << QByteArray("[11.0]") << false;
        QTest::newRow("none") << QByteArray("[]") << false;
    }

    // The fixture puts the device at 10, 20. With both coordinates the server's distance of 7 is
    // replaced by the one measured from there to 11, 21; with one or none, the 7 stays.
    void taskDistanceNeedsBothCoordinates()
    {
        QFETCH(QByteArray, coordinates);
        QFETCH(bool, measured);

        TaskDetailsFixture fixture;
        // The row's array is spliced in as raw JSON, which gives for example "coord":[11.0].
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/4"), 200,
                                  R"({"execution_id":4,"distance":7,"coord":)" + coordinates + "}");
        TaskItem received;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getTaskById(4, storing(&received, done), error);
        }));
        QCOMPARE(received.executionId, 4);
        const double expected = measured ? geoDistance(11.0, 21.0, TaskDetailsFixture::deviceLatitude,
                                                       TaskDetailsFixture::deviceLongitude)
                                         : 7.0;
        // The distance is optional, so it is checked before it is dereferenced.
        QVERIFY(received.distance);
        QCOMPARE(*received.distance, expected);
    }

    void testChainsShuffle_data()
    {
        QTest::addColumn<QString>("sortType");
        QTest::addColumn<bool>("withSelected");
        QTest::addColumn<bool>("mayMove");

        QTest::newRow("randsort") << QStringLiteral("randsort") << true << true;
        // A word that is not known is expected to shuffle just as "randsort" does.
        QTest::newRow("unknown word") << QStringLiteral("random") << true << true;
        QTest::newRow("shiftrand") << QStringLiteral("shiftrand") << true << false;
        QTest::newRow("default") << QStringLiteral("default") << true << false;
        // The sort type alone is not enough: without selected components even "randsort" leaves
        // the positions alone.
        QTest::newRow("no selected components") << QStringLiteral("randsort") << false << false;
    }

    void testChainsShuffle()
    {
        QFETCH(QString, sortType);
        QFETCH(bool, withSelected);
        QFETCH(bool, mayMove);

        ReserveData content = ExecutionFixture::twoChains();
        content.chains[0].shuffleType = ShuffleType::fromString(sortType);
        // The ids read as chain and place: 11 to 13 are the first chain, 21 and 22 the second. The
        // selected components below repeat the ids of the first chain only.
        content.components = {chainComponent(11, 1, 1), chainComponent(12, 1, 2), chainComponent(13, 1, 3),
                              chainComponent(21, 2, 1), chainComponent(22, 2, 2)};
        if (withSelected)
            content.selectedComponents = {selectedComponent(11, 1, 1), selectedComponent(12, 1, 2),
                                          selectedComponent(13, 1, 3)};
        const ReserveData original = content;

        bool moved = false;
        // A shuffle may return the original order by chance. Three positions have 6 orders, so if
        // all are equally likely one round stays put in 1 of 6 cases, and 20 in a row practically
        // never. The loop ends at the first change; rows that must not move go through all 20
        // rounds.
        for (int round = 0; round < 20 && !moved; ++round) {
            // The shuffle works in place, so each round starts from a fresh copy.
            ReserveData shuffled = original;
            TaskDetailsInteractor::shuffleTestChains(shuffled);
            QCOMPARE(sortedPositionsOfChain(shuffled, 1), (QList<int>{1, 2, 3}));
            // The other chain, and everything but the positions, stay as they were.
            QCOMPARE(shuffled.components.size(), original.components.size());
            // Entries 3 and 4 are the second chain. Comparing them by index also requires the list
            // itself to keep its order, with only the positions changing.
            QCOMPARE(shuffled.components.mid(3), original.components.mid(3));
            QCOMPARE(shuffled.chains, original.chains);
            moved = shuffled.components != original.components;
            if (!mayMove)
                QCOMPARE(shuffled.components, original.components);
        }
        QCOMPARE(moved, mayMove);
    }

    // Clearing a task that is not stored succeeds and creates no row. A stored one stays as a
    // single row, goes back to type "my" and loses its planned start.
    void clearTaskPutsTheTaskBackUnplanned()
    {
        TaskDetailsFixture fixture;
        QVERIFY(fixture.interactor->clearTask(9));
        QVERIFY(fixture.tasks->getTasksByExecutionId(9).isEmpty());

        TaskItem planned = task(9, QStringLiteral("in_progress"));
        planned.plannedStartTime = 100;
        planned.plannedFinishTime = 200;
        QVERIFY(fixture.tasks->saveTask(planned));
        QVERIFY(fixture.interactor->clearTask(9));
        const QList<TaskItem> stored = fixture.tasks->getTasksByExecutionId(9);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().type, QStringLiteral("my"));
        // value_or(-1) separates the two cases: a stored 0 passes, a missing value would read as
        // -1 and fail.
        QCOMPARE(stored.first().plannedStartTime.value_or(-1), 0);
    }
};

TELVARION_TEST(TaskDetailsTest)

#include "TaskDetailsTest.moc"
