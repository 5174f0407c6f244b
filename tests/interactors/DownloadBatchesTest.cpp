/*
 * Runs download batches against a local HTTP fixture and checks what is fetched, reported and
 * written. The first tests drive a GroupAsyncAction of DownloadFileAction items directly: each
 * test fills the group, executes it with counting callbacks, and lets the event loop turn until
 * the expected end comes. The later ones go through the fixture's interactor and compare the
 * stored rows with the files on disk. The direct tests share one group, which carries its finished
 * or halted state from test to test until it is cleared. Most negative checks wait a little first,
 * so that a wrong late request or report has time to show itself.
 */
#include "EventWait.h"
#include "TaskDetailsFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "interactors/async/DownloadFileAction.h"
#include "interactors/async/GroupAsyncAction.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The whole text a 500 reply must produce. firstFailureHaltsTheGroup compares it exactly, so a
// change in the wording breaks that test.
const QString serverErrorText = QStringLiteral("Ошибка загрузки файла (InternalServerError). HTTP ошибка: 500");

/** What a group reported to its three callbacks. */
struct GroupOutcome
{
    int steps = 0;
    int finished = 0;
    QStringList errors;
    // Starts as true so that the check for false passes only if the finish callback really ran and
    // found the group idle.
    bool runningWhenFinished = true;

    // Counts both kinds of end, so zero means that the group reported neither success nor failure.
    int ends() const { return finished + errors.size(); }
};

// Executes the group with callbacks that write into outcome. Both arguments are held by reference
// after this returns, so a caller must see the group end, halt or be cleared before its outcome
// goes out of scope.
void executeObserved(GroupAsyncAction &group, GroupOutcome &outcome)
{
    group.execute(
        [&group, &outcome] {
            // The running state is read inside the callback, because after the wait in the test it
            // would no longer show what the callback itself saw.
            ++outcome.finished;
            outcome.runningWhenFinished = group.isRunning();
        },
        [&outcome] { ++outcome.steps; }, [&outcome](const QString &message) { outcome.errors.append(message); });
}

// The numbers differ so that each can be recognised in the local file name: id 1 gives 70 + 1 =
// 71, and the file is expected as 11_5_1_71.
AttachmentEntityData entityAttachment(int id, const QString &url)
{
    return AttachmentEntityData(id, url, 5, 11, 70 + id, QString());
}

// Builds a photo answer of execution 5. Chain 1, question 101 and the component id come back in
// the expected file names, such as 1_101_11_1.jpg for component 11.
SelectedComponentData galleryAnswer(int componentId, const QString &value)
{
    SelectedComponentData component;
    component.id = componentId;
    component.type = ComponentType(ComponentType::Photo);
    component.value = value;
    component.selectedChainId = 1;
    component.selectedQuestionId = 101;
    component.executionId = 5;
    component.position = 1;
    return component;
}

// Builds the JSON array a gallery answer holds: the pair 51 and "u" gives [{"id":51,"url":"u"}],
// and an empty list gives []. Nothing is escaped, so a URL must not contain a quote or a
// backslash.
QString filesValue(const QList<QPair<int, QString>> &files)
{
    QStringList elements;
    // The URL is inserted by the last arg call, so percent sequences inside it are not taken for
    // place markers.
    for (const auto &file : files)
        elements.append(QStringLiteral(R"({"id":%1,"url":"%2"})").arg(file.first).arg(file.second));
    return QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

class DownloadBatchesTest : public QObject
{
    Q_OBJECT

private:
    // Kept between tests, with whatever state the last one left. A test must go through fillGroup
    // or clear before it relies on the group.
    GroupAsyncAction m_group;

    // Replaces the group's actions with one download per name. The name serves twice: "a" is
    // fetched from /a and written to the file a in the data folder. The clear comes first because
    // a halted group starts nothing until it is cleared.
    void fillGroup(TaskDetailsFixture &fixture, const QStringList &names)
    {
        m_group.clear();
        for (const QString &name : names)
            m_group.add(std::make_unique<DownloadFileAction>(fixture.url(QLatin1Char('/') + name),
                                                             fixture.dataFolder.filePath(name), nullptr));
    }

private slots:
    // Runs once before the tests, so the bus is chosen before the first request is made.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Follows one group through its three possible quick ends: a full run of three actions, a
    // second execute with nothing left to do, and an execute with no actions at all.
    void groupRunsItsActionsInOrder()
    {
        TaskDetailsFixture fixture;
        QDir().mkpath(fixture.dataFolder.dataPath());
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            fixture.serveFile(QLatin1Char('/') + name, name.toUtf8());
        fillGroup(fixture, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});

        GroupOutcome outcome;
        executeObserved(m_group, outcome);
        // The replies need the event loop, which has not turned since execute, so the group must
        // still be busy here.
        QVERIFY(m_group.isRunning());
        TRY_COMPARE(outcome.finished, 1);
        // One step for each of the three downloads; the finish is reported apart from them.
        QCOMPARE(outcome.steps, 3);
        QVERIFY(outcome.errors.isEmpty());
        // The group has already stopped running when it reports its end, so a finish callback
        // finds it idle.
        QVERIFY(!outcome.runningWhenFinished);
        QCOMPARE(fileContent(fixture.dataFolder.filePath(QStringLiteral("c"))), QByteArray("c"));

        // Executing a finished group again reports the end at once and fetches nothing anew.
        const int requests = fixture.server().requestCount();
        GroupOutcome again;
        executeObserved(m_group, again);
        // A plain QCOMPARE, without waiting: the end has to be reported before execute returns.
        QCOMPARE(again.finished, 1);
        QCOMPARE(fixture.server().requestCount(), requests);

        // An empty group ends at once.
        m_group.clear();
        GroupOutcome empty;
        executeObserved(m_group, empty);
        QCOMPARE(empty.finished, 1);
    }

    // Of the three files the second fails, so the expected trace is one step for a, one error for
    // b and no request for c.
    void firstFailureHaltsTheGroup()
    {
        TaskDetailsFixture fixture;
        QDir().mkpath(fixture.dataFolder.dataPath());
        fixture.serveFile(QStringLiteral("/a"), "a");
        fixture.serveFile(QStringLiteral("/b"), "{}", 500);
        fixture.serveFile(QStringLiteral("/c"), "c");
        fillGroup(fixture, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});

        GroupOutcome outcome;
        executeObserved(m_group, outcome);
        TRY_COMPARE(outcome.errors.size(), 1);
        // Leaves time for a wrong third request or a second report to arrive. Without the wait the
        // zero counts below could pass too early.
        QTest::qWait(100);
        // Only a counts as a step; the failed b is reported through the error callback alone.
        QCOMPARE(outcome.steps, 1);
        QCOMPARE(outcome.errors, QStringList{serverErrorText});
        QCOMPARE(outcome.finished, 0);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/c")), 0);
        // Halted, not running: the next batch of its user is not refused.
        QVERIFY(!m_group.isRunning());

        // Without clear nothing starts and nothing is reported.
        GroupOutcome halted;
        executeObserved(m_group, halted);
        QTest::qWait(100);
        // Finish, error and step counts are added up, so a single comparison shows that the halted
        // group stayed silent.
        QCOMPARE(halted.ends() + halted.steps, 0);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/c")), 0);

        // After clear the group runs again from its first action.
        fillGroup(fixture, {QStringLiteral("c")});
        GroupOutcome rerun;
        executeObserved(m_group, rerun);
        TRY_COMPARE(rerun.finished, 1);
        // Still zero before this run, so the one request to /c belongs to the refilled group.
        QCOMPARE(fixture.requestsTo(QStringLiteral("/c")), 1);
    }

    void clearedGroupIgnoresLateReplies()
    {
        TaskDetailsFixture fixture;
        QDir().mkpath(fixture.dataFolder.dataPath());
        // The reply is held back so that the group can be cleared while its request is still open.
        fixture.serveFile(QStringLiteral("/slow"), "late", 200, 300);
        fillGroup(fixture, {QStringLiteral("slow")});

        GroupOutcome outcome;
        executeObserved(m_group, outcome);
        // Waits until the server has the request. Clearing any sooner would not show what happens
        // to a reply that is already on its way.
        TRY_COMPARE(fixture.requestsTo(QStringLiteral("/slow")), 1);
        m_group.clear();
        QVERIFY(!m_group.isRunning());
        // Longer than the 300 given for the reply, so the late answer has had its chance before
        // the checks.
        QTest::qWait(600);
        QCOMPARE(outcome.ends() + outcome.steps, 0);
        // The late bytes must not reach the disk either, not only the callbacks.
        QVERIFY(!QFile::exists(fixture.dataFolder.filePath(QStringLiteral("slow"))));
    }

    /**
     * A batch's step callback runs the event loop (the task's downloads let the page breathe between files), and
     * there the group's owner may go, the group with it: the group ends in that step, and nothing more of it runs,
     * fetches or reports.
     */
    void aGroupWhoseOwnerGoesDuringAStepEndsThere()
    {
        TaskDetailsFixture fixture;
        QDir().mkpath(fixture.dataFolder.dataPath());
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            fixture.serveFile(QLatin1Char('/') + name, name.toUtf8());
        struct Owner
        {
            GroupAsyncAction group;
        };
        // A pointer is used so that the group can be destroyed in the middle of its own run, which
        // the shared member group would not allow.
        auto owner = std::make_unique<Owner>();
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            owner->group.add(std::make_unique<DownloadFileAction>(fixture.url(QLatin1Char('/') + name),
                                                                  fixture.dataFolder.filePath(name), nullptr));

        GroupOutcome outcome;
        owner->group.execute([&outcome] { ++outcome.finished; },
                             [&outcome, &owner] {
                                 ++outcome.steps;
                                 // The owner is deleted by what the loop runs while the step lets it run.
                                 QTimer::singleShot(0, [&owner] { owner.reset(); });
                                 // Runs the zero timer set just above, so the group is destroyed
                                 // while its step callback is still on the stack. This stays the
                                 // last statement: nothing captured may be used once it returns.
                                 QCoreApplication::processEvents();
                             },
                             [&outcome](const QString &message) { outcome.errors.append(message); });
        // The reset happens during the first step, so the two downloads behind it are still
        // waiting at that moment.
        TRY_VERIFY(!owner);
        // Nothing more comes of the group later.
        QTest::qWait(200);
        QCOMPARE(outcome.steps, 1);
        // Destruction counts as neither success nor failure, so neither callback is called.
        QCOMPARE(outcome.ends(), 0);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/a")), 1);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/b")), 0);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/c")), 0);
    }

    // Starts the same batch twice. The second call must be turned away with the busy message while
    // the first goes on undisturbed to its end.
    void downloadBatchIsRefusedWhileTheGroupRuns()
    {
        TaskDetailsFixture fixture;
        fixture.serveFile(QStringLiteral("/files/1.pdf"), "first", 200, 300);
        ReserveData content;
        content.attachments = {entityAttachment(1, fixture.url(QStringLiteral("/files/1.pdf")))};

        int finished = 0;
        QStringList errors;
        const auto onError = [&errors](const QString &message) { errors.append(message); };
        fixture.interactor->downloadAndSaveAttachmentEntity(content, [&finished] { ++finished; }, onError);
        // Makes sure that the first batch is under way, with its reply still held back, when the
        // second call comes.
        TRY_COMPARE(fixture.requestsTo(QStringLiteral("/files/1.pdf")), 1);
        fixture.interactor->downloadAndSaveAttachmentEntity(content, [&finished] { ++finished; }, onError);
        // Compared without waiting, so the refusal must be reported inside the second call itself.
        QCOMPARE(errors, QStringList{GroupAsyncAction::busyMessage()});

        // Both calls share this counter. It stands at 1 because only the first batch succeeds.
        TRY_COMPARE(finished, 1);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/files/1.pdf")), 1);
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("attachmententitydata")), 1);
    }

    // The item without a URL stands in the middle on purpose. A check made item by item during the
    // batch would already have fetched the first file, while the test expects no request and no
    // row.
    void entityAttachmentsAreCheckedBeforeAnyDownload()
    {
        TaskDetailsFixture fixture;
        ReserveData content;
        content.attachments = {entityAttachment(1, fixture.url(QStringLiteral("/files/1.pdf"))),
                               entityAttachment(2, QString()),
                               entityAttachment(3, fixture.url(QStringLiteral("/files/3.pdf")))};
        QString message;
        // An error settles the call too, so it is the comparison of the message that tells failure
        // from success.
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->downloadAndSaveAttachmentEntity(content, done, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Attachment's url is empty"));
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("attachmententitydata")), 0);
    }

    void entityAttachmentRowsHoldTheLocalFiles()
    {
        TaskDetailsFixture fixture;
        fixture.serveFile(QStringLiteral("/files/1/plan.pdf"), "plan");
        fixture.serveFile(QStringLiteral("/files/2/photo.tar.gz"), "archive");
        ReserveData content;
        // The second address has a double extension and a query, to show which parts reach the
        // local name.
        content.attachments = {entityAttachment(1, fixture.url(QStringLiteral("/files/1/plan.pdf"))),
                               entityAttachment(2, fixture.url(QStringLiteral("/files/2/photo.tar.gz?v=1")))};
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->downloadAndSaveAttachmentEntity(content, done, error);
        }));

        // Sorted by id, so that index 0 is attachment 1 and index 1 is attachment 2 in the checks
        // below.
        const QVariantList urls = DatabaseFixture::column(
            QStringLiteral("SELECT url FROM attachmententitydata ORDER BY id"));
        QCOMPARE(urls.size(), 2);
        QCOMPARE(QFileInfo(urls.at(0).toString()).fileName(), QStringLiteral("11_5_1_71.pdf"));
        // Both parts of tar.gz are kept, and the query ?v=1 is left out of the name although it
        // stays in the stored server address.
        QCOMPARE(QFileInfo(urls.at(1).toString()).fileName(), QStringLiteral("11_5_2_72.tar.gz"));
        QVERIFY(urls.at(0).toString().startsWith(fixture.dataFolder.dataPath()));
        QCOMPARE(fileContent(urls.at(0).toString()), QByteArray("plan"));
        QCOMPARE(fileContent(urls.at(1).toString()), QByteArray("archive"));
        // The server's address stays beside the local file: a picture the media removal took is fetched from there.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT serverUrl FROM attachmententitydata ORDER BY id")),
                 (QVariantList{fixture.url(QStringLiteral("/files/1/plan.pdf")),
                               fixture.url(QStringLiteral("/files/2/photo.tar.gz?v=1"))}));
    }

    // Two photos of one component must end in two files, although the chain, question and
    // component in their names are the same.
    void everyFileOfAGalleryAnswerKeepsItsOwnFile()
    {
        TaskDetailsFixture fixture;
        QVERIFY(fixture.storage()->saveReserveData(ExecutionFixture::twoChains()));
        fixture.serveFile(QStringLiteral("/files/a.jpg"), "first photo");
        fixture.serveFile(QStringLiteral("/files/b.jpg"), "second photo");
        fixture.serveFile(QStringLiteral("/files/c.jpg"), "single");
        ReserveData content;
        content.selectedComponents = {
            galleryAnswer(11, filesValue({{51, fixture.url(QStringLiteral("/files/a.jpg"))},
                                          {52, fixture.url(QStringLiteral("/files/b.jpg"))}})),
            galleryAnswer(12, filesValue({{53, fixture.url(QStringLiteral("/files/c.jpg"))}})),
            galleryAnswer(21, QStringLiteral("null")),
        };
        // Two files of component 11 and one of component 12 make three; the answer "null" of
        // component 21 adds none.
        QCOMPARE(TaskDetailsInteractor::collectAnswerAttachments(content).size(), 3);
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->downloadAndSaveAttachments(
                content,
                [done](const boost::optional<NetworkFailure> &notFetched) {
                    // Success is passed on only if nothing was left unfetched, so a partly fetched
                    // batch does not count as done here.
                    if (!notFetched)
                        done();
                },
                error);
        }));

        const QList<AttachmentItem> rows = fixture.storage()->getFileAttachments(5);
        QCOMPARE(rows.size(), 3);
        // Looked up by server id, so the test does not depend on the order of the rows. A missing
        // id would give an empty path and fail the content check.
        QMap<int, QString> pathByServerId;
        for (const AttachmentItem &row : rows)
            pathByServerId.insert(row.serverId, row.fileUrl);
        QCOMPARE(fileContent(pathByServerId.value(51)), QByteArray("first photo"));
        QCOMPARE(fileContent(pathByServerId.value(52)), QByteArray("second photo"));
        QCOMPARE(QFileInfo(pathByServerId.value(51)).fileName(), QStringLiteral("1_101_11_1.jpg"));
        // The second file of the same component gets a further _1, which keeps it from overwriting
        // the first. Component 12 has a name of its own and needs none.
        QCOMPARE(QFileInfo(pathByServerId.value(52)).fileName(), QStringLiteral("1_101_11_1_1.jpg"));
        QCOMPARE(QFileInfo(pathByServerId.value(53)).fileName(), QStringLiteral("1_101_12_1.jpg"));
    }
};

TELVARION_TEST(DownloadBatchesTest)

#include "DownloadBatchesTest.moc"
