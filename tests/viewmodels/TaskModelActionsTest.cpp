/*
 * Runs the actions of the task card against a scripted local server and checks what leaves the
 * model: requests, signals, user messages and stored rows. The model's methods are called by name
 * through the meta-object, while signals are watched with QSignalSpy or lambdas. A test builds its
 * own TaskCardFixture, stores task 42, sets the server's replies, selects the task and only then
 * triggers the action. Network work finishes later in the event loop, so such results are awaited,
 * whereas refusals that need no reply are compared at once.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

// Both paths carry the execution number 42, the number the tests pass to storedTask(). Change them
// together, or the scripted replies and request counts no longer belong to the selected task.
const QString assignPath = QStringLiteral("/api/v1/actor/executions/42/assign");
const QString meetingPath = QStringLiteral("/api/v1/executions/42/meeting_plan");

/** A file of a task as the server lists it. */
ServerAcceptanceFileData taskFile(const QString &url, const QString &name = QString(), const QString &srtUrl = QString())
{
    // Only the address, name and subtitle address vary between the tests. With an empty name the
    // model is expected to take the shown name from the address.
    return ServerAcceptanceFileData(url, name, srtUrl, 0, QStringLiteral("file"), boost::none);
}

// Two subtitle entries with a blank line between them. The first has two lines of text, which
// shows that a line break inside an entry does not start a new row.
const QByteArray twoLines = "1\n00:00:01,000 --> 00:00:04,500\nЕсть план?\nОтвет: Да\n\n"
                            "2\n00:00:05,000 --> 00:00:06,000\nОтвет: Нет\n";

} // namespace

class TaskModelActionsTest : public QObject
{
    Q_OBJECT

private:
    // Held from initTestCase() to cleanupTestCase(), because the tests compare clock times with
    // local dates and would otherwise depend on the zone of the machine.
    std::unique_ptr<FixedTimeZone> m_zone;

private slots:
    void initTestCase()
    {
        // initTestCase() runs before the first test, so the private bus is in place before any
        // fixture is built.
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    // Splits three files into two documents and one recording; b.MP4 with its upper-case suffix is
    // expected among the documents. Getters do not share one index: taskDetailsFileUrl at 0 gives
    // the recording although a.pdf was listed first, while the video check is true at 1, the
    // recording's place in the list as given.
    void filesSplitIntoDocumentsAndRecordings()
    {
        TaskCardFixture fixture;
        const QString base = fixture.server().baseUrl();
        TaskItem task = storedTask(42);
        task.acceptanceData.files = {taskFile(base + "/files/a.pdf"),
                                     taskFile(base + "/video1/rec.mp4", QString(), base + "/video1/ru.srt"),
                                     taskFile(base + "/files/b.MP4")};
        fixture.store(task);
        fixture.serveFile(QStringLiteral("/video1/ru.srt"), twoLines);

        QVERIFY(invoke(&fixture.taskModel, "selectTask", {QStringLiteral("ID42")}).toBool());
        // Selecting returns before the subtitle file is asked for. The count is still 0 here and
        // becomes 1 only while the next line lets the event loop run.
        QCOMPARE(fixture.requestsTo(QStringLiteral("/video1/ru.srt")), 0);
        TRY_VERIFY(fixture.busyBalanced() && fixture.requestsTo(QStringLiteral("/video1/ru.srt")) == 1);
        QCOMPARE(invoke(&fixture.taskModel, "taskDetailsFilesSize").toInt(), 3);
        QCOMPARE(invoke(&fixture.taskModel, "documentFilesSize").toInt(), 2);
        QCOMPARE(invoke(&fixture.taskModel, "taskDocumentsFileName", {0}).toString(), QStringLiteral("a.pdf"));
        QCOMPARE(invoke(&fixture.taskModel, "taskDocumentsFileName", {1}).toString(), QStringLiteral("b.MP4"));
        QCOMPARE(invoke(&fixture.taskModel, "vksFilesSize").toInt(), 1);
        QCOMPARE(invoke(&fixture.taskModel, "taskVksFileName", {0}).toString(), QStringLiteral("rec.mp4"));
        QCOMPARE(invoke(&fixture.taskModel, "taskDetailsFileUrl", {0}).toString(), base + "/video1/rec.mp4");
        QCOMPARE(invoke(&fixture.taskModel, "isTaskDetailsVideoFile", {1}).toBool(), true);
        QCOMPARE(invoke(&fixture.taskModel, "isTaskDetailsVideoFile", {2}).toBool(), false);

        // The index counts recordings, so 0 means rec.mp4 and not a.pdf. True tells that its lines
        // were put into the subtitle list.
        QCOMPARE(invoke(&fixture.taskModel, "updateVksFileSubtitles", {0}).toBool(), true);
        QCOMPARE(fixture.subtitles.rowCount(), 2);
        QCOMPARE(MetaCall::role(&fixture.subtitles, 0, "subtitleText").toString(),
                 QStringLiteral("Есть план?\nОтвет: Да"));
        // The entry ends at 00:00:04,500; the list shows whole seconds, with the fraction cut off
        // and not rounded up.
        QCOMPARE(MetaCall::role(&fixture.subtitles, 0, "endTime").toString(), QStringLiteral("00:00:04"));

        // The lines are kept with the recording: the file is not read again.
        const QString srtPath = fixture.systemModel.downloadedFilePath();
        QVERIFY(QFile::remove(srtPath));
        // The list is emptied by hand so that the two rows found below must come from the second
        // call and cannot be left over from the first.
        fixture.subtitles.setSubtitles({});
        QCOMPARE(invoke(&fixture.taskModel, "updateVksFileSubtitles", {0}).toBool(), true);
        QCOMPARE(fixture.subtitles.rowCount(), 2);
    }

    // The "old" row is put in first so that a count of 0 proves the call cleared the list, even
    // though it answers false. Without a subtitle address nothing is requested from the server
    // either.
    void aRecordingWithoutSubtitlesEmptiesTheList()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.acceptanceData.files = {taskFile(fixture.url("/rec.mp4"))};
        fixture.store(task);
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        fixture.subtitles.setSubtitles({SubtitleItem(1, QString(), QString(), QStringLiteral("old"))});
        QCOMPARE(invoke(&fixture.taskModel, "updateVksFileSubtitles", {0}).toBool(), false);
        QCOMPARE(fixture.subtitles.rowCount(), 0);
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
    }

    // Each row gives an address, an optional name, the name the card should show and whether the
    // file counts as a video.
    void fileNamesAreDecoded_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("video");

        QTest::newRow("cyrillic name from the address")
            << QStringLiteral("https://h/f/%D0%BF%D0%BB%D0%B0%D0%BD.pdf") << QString() << QStringLiteral("план.pdf")
            << false;
        // A given name wins over the one in the address, x.pdf, and is percent-decoded as well:
        // %20 becomes a blank.
        QTest::newRow("blank in the name") << QStringLiteral("https://h/f/x.pdf") << QStringLiteral("my%20plan.pdf")
                                           << QStringLiteral("my plan.pdf") << false;
        QTest::newRow("address ending in a slash") << QStringLiteral("https://h/f/") << QString() << QString()
                                                   << false;
        // Only the last part of the path counts. The ".mp4" belongs to the folder, so the name is
        // "file" and the file is no video.
        QTest::newRow("dotted folder") << QStringLiteral("https://h/v.mp4/file") << QString()
                                       << QStringLiteral("file") << false;
        // The query stays in the shown name, which then ends in "mp4?x=1" and not in ".mp4", so
        // the file is not taken for a video.
        QTest::newRow("query after the extension") << QStringLiteral("https://h/rec.mp4?x=1") << QString()
                                                   << QStringLiteral("rec.mp4?x=1") << false;
    }

    void fileNamesAreDecoded()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, video);
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.acceptanceData.files = {taskFile(url, name)};
        fixture.store(task);
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QCOMPARE(invoke(&fixture.taskModel, "taskDetailsFileName", {0}).toString(), shown);
        QCOMPARE(invoke(&fixture.taskModel, "isTaskDetailsVideoFile", {0}).toBool(), video);
    }

    void aDocumentIsDownloadedForViewing()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.acceptanceData.files = {taskFile(fixture.url("/files/a.pdf"))};
        fixture.store(task);
        fixture.serveFile(QStringLiteral("/files/a.pdf"), "pdf");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        // The spy is set up before the click because openFile is emitted once the download has
        // ended. Its first argument is the path of the local copy, whose bytes are compared with
        // the served ones.
        QSignalSpy opened(&fixture.systemModel, &SystemModel::openFile);
        invoke(&fixture.taskModel, "onClickedDocument", {0});
        QVERIFY(opened.wait(EventWait::limitMs));
        QCOMPARE(fileContent(opened.first().first().toString()), QByteArray("pdf"));
        QVERIFY(fixture.busyBalanced());
    }

    void aDocumentWithoutAnAddressReleasesTheIndicatorWithAnError()
    {
        // A file entry of the reply without "url" is read as an empty address.
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.acceptanceData.files = {taskFile(QString(), QStringLiteral("a.pdf"))};
        fixture.store(task);
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QSignalSpy opened(&fixture.systemModel, &SystemModel::openFile);
        invoke(&fixture.taskModel, "onClickedDocument", {0});
        // The order matters: the busy indicator is released before the error is shown, so input is
        // not blocked behind the message. The list stands in parentheses because the macro would
        // split it at its commas.
        TRY_COMPARE(fixture.events, (QStringList{QStringLiteral("busy"), QStringLiteral("idle"),
                                                 QStringLiteral("ERROR: Не указан адрес файла для загрузки")}));
        QVERIFY(!fixture.info.isBlockInput());
        QCOMPARE(opened.count(), 0);
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
    }

    // A task of type TYPE_TESTS_NEW must be stored as TYPE_TESTS_IN_PROGRESS once the assignment
    // succeeds. taskAdded is awaited first, since the stored row is read right after it.
    void takingATestKeepsItsKind()
    {
        TaskCardFixture fixture;
        fixture.store(storedTask(42, QStringLiteral("TYPE_TESTS_NEW")));
        fixture.server().setReply(QStringLiteral("PUT"), assignPath, 200, executionReply);
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QSignalSpy added(&fixture.taskModel, &TaskModel::taskAdded);
        invoke(&fixture.taskModel, "onClickedAddButton");
        QVERIFY(added.wait(EventWait::limitMs));
        QCOMPARE(fixture.requests(QStringLiteral("PUT"), assignPath).size(), 1);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().type, QStringLiteral("TYPE_TESTS_IN_PROGRESS"));
        QVERIFY(fixture.busyBalanced());
        QCOMPARE(fixture.messages(), QStringList());
    }

    void takingOfflineSendsNothing()
    {
        TaskCardFixture fixture;
        fixture.store(storedTask(42, QStringLiteral("new")));
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        // The connection is dropped after the task was selected, so the refusal belongs to the add
        // button alone. The message is compared without waiting, which means the check is made
        // within the call.
        QVERIFY(fixture.goOffline());
        invoke(&fixture.taskModel, "onClickedAddButton");
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: ") + NetworkStateInteractor::noNetworkMessage()});
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
    }

    // Accepting sends the new status, takes the meeting time from the reply and then asks for a
    // reload. "load" has to come before "suggest".
    void acceptingTheMeetingRequestMovesThePlan()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.vksMeetingRequest.status = QStringLiteral("request");
        fixture.store(task);
        fixture.server().setReply(QStringLiteral("PUT"), meetingPath, 200,
                                  R"({"id":5,"execution_id":42,"status":"accepted",
                                      "meeting_time":"2025-03-05T09:30:00+03:00"})");
        // The details page reloads the task when asked to; the server then knows the new time too.
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/42"), 200,
                                  R"({"execution_id":42,"plan_time":1741156200})");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QStringList order;
        QString startShown;
        // Starts as true so that the false expected below can only have been written by the signal
        // handler.
        bool stillRequested = true;
        QObject::connect(&fixture.taskModel, &TaskModel::loadTaskFromTaskModel, [&] { order << "load"; });
        // The getters are read inside the handler to catch what a page would see at the moment of
        // the signal, without waiting for the reload to bring the new time.
        QObject::connect(&fixture.taskModel, &TaskModel::updateSuggestVksInfo, [&] {
            order << "suggest";
            startShown = invoke(&fixture.taskModel, "startTimeStr").toString();
            stillRequested = invoke(&fixture.taskModel, "isRequestedVksNewTime").toBool();
        });
        QSignalSpy reloaded(&fixture.detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&fixture.taskModel, "meetingPlanAccept");
        TRY_COMPARE(order, (QStringList{"load", "suggest"}));
        // The status travels in the query of the PUT request, and the word sent is "accept" while
        // the server answers with "accepted".
        QCOMPARE(queryText(fixture.requests(QStringLiteral("PUT"), meetingPath).first()),
                 QStringLiteral("status=accept"));
        QCOMPARE(startShown, QStringLiteral("09:30 05.03.2025"));
        QCOMPARE(stillRequested, false);
        TRY_COMPARE(reloaded.count(), 1);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("INFO: Время проведения ВКС изменено")});
    }

    // The server refuses with 422. The model still asks for a reload, so that the card can return
    // to the server's state, but it does not announce a new meeting time. The user sees the
    // server's own text, and no success message.
    void aDeclineThatFailsStillReloads()
    {
        TaskCardFixture fixture;
        fixture.store(storedTask(42));
        fixture.server().setReply(QStringLiteral("PUT"), meetingPath, 422, R"({"message":"Поздно"})");
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/42"), 200,
                                  R"({"execution_id":42})");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QSignalSpy load(&fixture.taskModel, &TaskModel::loadTaskFromTaskModel);
        QSignalSpy suggest(&fixture.taskModel, &TaskModel::updateSuggestVksInfo);
        invoke(&fixture.taskModel, "meetingPlanDecline");
        QVERIFY(load.wait(EventWait::limitMs));
        QCOMPARE(suggest.count(), 0);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Поздно")});
    }

    void proposingATimeSendsItsLocalSeconds()
    {
        TaskCardFixture fixture;
        fixture.store(storedTask(42));
        fixture.server().setReply(QStringLiteral("POST"), meetingPath, 200,
                                  R"({"id":6,"execution_id":42,"status":"request",
                                      "meeting_time":"2025-03-05T09:30:00+03:00"})");
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/42"), 200,
                                  R"({"execution_id":42})");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QSignalSpy suggest(&fixture.taskModel, &TaskModel::updateSuggestVksInfo);
        // The hour may be written with one digit: "9:30" is accepted.
        invoke(&fixture.taskModel, "suggestVksMeetingPlan", {QStringLiteral("05.03.2025"), QStringLiteral("9:30")});
        QVERIFY(suggest.wait(EventWait::limitMs));
        // QDateTime without a zone means local time, so the expected seconds are those of 9:30 in
        // the zone held by m_zone.
        QCOMPARE(queryText(fixture.requests(QStringLiteral("POST"), meetingPath).first()),
                 QStringLiteral("meeting_time=%1").arg(secondsOf(QDateTime(QDate(2025, 3, 5), QTime(9, 30)))));
        QCOMPARE(invoke(&fixture.taskModel, "isRequestedVksNewTime").toBool(), true);
        QCOMPARE(fixture.messages(),
                 QStringList{QStringLiteral("INFO: Предложенное время отправлено на согласование")});
    }

    void theRecordingGoesToTheAddress()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.roomId = 77;
        fixture.store(task);
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/vks/archive_request"), 200,
                                  R"({"is_ready_to_send":true})");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        // The task is set once more after selecting, so that the card holds it exactly as built
        // here, with its room number 77.
        fixture.taskModel.setCurrentTask(task);
        invoke(&fixture.taskModel, "sendVksVideoRecordEmail", {QStringLiteral("i@example.ru")});
        TRY_COMPARE(fixture.messages(), QStringList{QStringLiteral("INFO: Запись успешно отправлена на сервер")});
        // The room number is a number in the task but is sent as the text "77". Comparing the
        // whole object also rules out extra fields.
        QCOMPARE(fixture.bodyOf(fixture.requests(QStringLiteral("POST"),
                                                 QStringLiteral("/api/v1/actor/vks/archive_request")).first()),
                 (QJsonObject{{"room_id", "77"}, {"email", "i@example.ru"}}));
    }
};

// The .moc file is included below because the class with Q_OBJECT is defined in this source file,
// and the generated code needs to see that definition.
TELVARION_TEST(TaskModelActionsTest)
#include "TaskModelActionsTest.moc"
