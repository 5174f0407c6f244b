/*
 * Drives audio recordings from start to attached file through the page, the audio interactor, the
 * execution screen and storage, with a fake recorder in place of the platform's. A test starts a
 * recording on component 33, moves the page or the sign-in away from it, ends the recording by one
 * of several roads and then reads storage, marks, messages and settings. The recorder's steps are
 * played by hand: its status is moved to recording, its file is written, and its status is moved
 * to loaded, in that order. Attaching may finish later, so results are mostly waited for with the
 * TRY_ macros. Further tests cover recordings kept in the settings by an earlier run, lost
 * recordings, conditions that depend on a recording, and empty captures.
 */
#include "AttachmentFixture.h"
#include "EventWait.h"
#include "FakeAudioRecorder.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RefusedInserts.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "interactors/audio/AudioRecordingInteractor.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "model/account/AgentDataHeader.h"
#include "storage/media/AudioRepository.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

/**
 * Execution 5 as the page shows it, with the audio component 33 on question 101 (chain 1) and the audio
 * component 34 on question 201 (chain 2); the recorder is the stand-in. An inspector is signed in, and the
 * execution screen sends to the local server.
 */
struct OwnerFixture : AttachmentFixture
{
    // Declared before the repository, whose maker is given this list's address, so the list is
    // built first and destroyed last. An entry turns null when its recorder is deleted, which lets
    // a test check that a recorder is still alive, while the size counts the recorders made.
    QList<QPointer<FakeAudioRecorder>> recorders;
    AudioRepository audioRepository{&paths, FakeAudioRecorder::wavMaker(&recorders)};
    AudioRecordingInteractor audio{&audioRepository, &progressInteractor, settings()};
    // Shares the state manager and the progress interactor with the screen below, so a send from
    // the screen and a recording on the page act on the same execution.
    ComponentsViewModel page{&progressInteractor, &stateManager, &audio, &video, &contextInteractor, nullptr,
                             &info, parts.systemModel.get(), &router, device.get()};
    TaskProgressViewModel screen{&parts.networkState, &progressInteractor, &stateManager, &contextInteractor,
                                 parts.systemModel.get(), &parts.info, &router};

    // The base takes the whole content at construction, so a test that needs more components
    // passes its own reserve instead of adding them afterwards.
    explicit OwnerFixture(const ReserveData &reserve = withSecondAudio(files(), 5))
    {
        // The sign-in is stored and the session renewed before the task opens, so the fixture's
        // work runs under an account; recordings kept in the settings are matched against that
        // account's key.
        REQUIRE_WRITTEN(settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u1"))));
        settings()->session()->renew();
        // The makers go in before showQuestion() loads the page, which needs them to build its
        // component view models.
        addComponentViewModelMakers(page.factory());
        openTask(QStringLiteral("my"), reserve);
        showQuestion(0);
    }

    /** The server takes the answers of execution 5, which is left ready to send. */
    void readyToSend()
    {
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"), 200,
                          "{\"success\":true}");
        REQUIRE_WRITTEN(progressInteractor.updateExecutionState(5, true));
    }

    /** How many times the server received the answers of execution 5. */
    int answersSent() const
    {
        // Counts by exact path over the server's whole log, so a test expecting 1 also fails on a
        // second send.
        int sent = 0;
        for (const TestHttpServer::Request &request : client.transport.server.requests())
            sent += request.path == QLatin1String("/api/v1/executions/5/answers") ? 1 : 0;
        return sent;
    }

    // Static because the constructor's default argument calls it before the fixture exists. The
    // execution id has to match the reserve's own: 5 for the default content, 6 for
    // openAnotherExecution().
    static ReserveData withSecondAudio(ReserveData reserve, int executionId = 5)
    {
        reserve.components << ExecutionFixture::component(34, ComponentType::Audio, 2, 201, 2, executionId);
        return reserve;
    }

    // The index is zero-based: 0 shows question 101 of chain 1, 1 shows question 201 of chain 2.
    // The page is rebuilt, so a test asks onPage() again afterwards instead of going on with a
    // view model it fetched earlier.
    void showQuestion(int chainIndex)
    {
        context.setPosition(chainIndex, 0);
        page.reloadAll();
    }

    /** Execution 6, of the same make, opened on the page at its second question. */
    void openAnotherExecution()
    {
        // Content, task row and first answered chains are stored before the context moves to
        // execution 6, because restoring the answers and reloading the page read them. A failed
        // QVERIFY here returns from this helper only, so the caller checks for itself that the
        // page shows execution 6.
        QVERIFY(storage()->saveReserveData(withSecondAudio(ProgressFixture::content(6), 6)));
        TaskItem task;
        task.executionId = 6;
        task.type = QStringLiteral("my");
        QVERIFY(tasks->saveTask(task));
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(6));
        context.setExecutionId(6);
        stateManager.addTask(6, 0);
        QVERIFY(progressInteractor.restoreAnswers(6));
        showQuestion(1);
    }

    // Gives null when the page doesn't show the component, whether it is on another question or
    // hidden by a condition; tests use that null as the sign of "not shown". Only the component id
    // is compared, so the same id in execution 6 matches too.
    BaseComponentViewModel *onPage(int componentId)
    {
        for (int i = 0; i < page.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = page.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == componentId)
                return viewModel;
        }
        return nullptr;
    }

    /**
     * The ids the stored answers of a component of execution 5 or 6 hold, over every answered position;
     * none while its chain was never reached.
     */
    QList<int> attachedTo(int componentId, int executionId = 5)
    {
        // Read from storage and not from the page, so it works for a question that isn't shown. An
        // answered chain that occurs at several positions adds the ids of each one.
        QList<int> ids;
        for (const AnsweredComponentData &row : storage()->getExecutionAnswers(executionId).components) {
            if (row.id != componentId)
                continue;
            const boost::optional<ComponentItem> record = progressInteractor.getComponentItem(
                ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, executionId));
            // A stored row without a record gives -1, so it can't pass for an empty answer when
            // compared with an empty list.
            if (!record)
                return {-1};
            ids << BaseAttachmentComponentViewModel::answerAttachmentIds(*record);
        }
        return ids;
    }

    /** The recorder closes its file, as long as the page counted, after a stop. */
    void closeFile(int milliseconds = 20000)
    {
        // The file is written before the status changes, because the loaded status is what tells
        // the listeners that the file is ready. If writing fails, the status isn't reported at
        // all.
        FakeAudioRecorder *recorder = recorders.last();
        QVERIFY(MediaFiles::writeWav(recorder->location.toLocalFile(), milliseconds));
        recorder->moveTo(QMediaRecorder::LoadedStatus);
    }
};

} // namespace

/**
 * A recording belongs to the component it was started for until its file is attached there, whoever stops
 * it: the same question rebuilt, another question, another execution's page, the sign-in's end, the
 * program's end.
 */
class RecordingOwnerTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once ahead of the tests, so that the bus is already the private one when the first
    // fixture is built.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void theFileGoesToTheComponentItWasRecordedFor_data()
    {
        // The row's name is also its value, and the test picks its branches by comparing that
        // text, so a reworded road must be changed in each comparison as well. A road that matches
        // no branch is recorded and stopped on its own question, which is what the first row
        // relies on.
        QTest::addColumn<QString>("road");
        for (const char *road : {"stopped on its question", "left and come back, then stopped",
                                 "stopped from another question", "another execution opened, then stopped",
                                 "a second start on another question", "the execution's send accepted",
                                 "the queue's send accepted with the execution left",
                                 "the sign-out with its question left", "the program's end with its question left"})
            QTest::newRow(road) << QString::fromLatin1(road);
    }

    // Works in three steps: start on component 33, do what the road says in between, then end the
    // recording. The checks after that are the same for all roads, save for the few places where
    // the road changes the expected outcome.
    void theFileGoesToTheComponentItWasRecordedFor()
    {
        QFETCH(QString, road);
        OwnerFixture fixture;
        BaseComponentViewModel *recording = fixture.onPage(33);
        QVERIFY(recording);
        call(recording, "startRecordingAudio");
        QCOMPARE(fixture.recorders.size(), 1);
        FakeAudioRecorder *recorder = fixture.recorders.last();
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        emit recorder->durationChanged(1500);
        // The path is taken while the recorder surely exists; the later checks use this copy and
        // don't depend on the recorder's lifetime.
        const QString file = recorder->location.toLocalFile();
        QVERIFY(!file.isEmpty());

        // The view model whose stop button ends the recording. It differs from the one that
        // started it on the roads that rebuild or leave the question.
        BaseComponentViewModel *stopper = recording;
        if (road == QLatin1String("left and come back, then stopped")) {
            fixture.showQuestion(1);
            fixture.showQuestion(0);
            stopper = fixture.onPage(33);
            // A view model built anew for component 33 has to pick up the running recording,
            // though it didn't start it itself.
            QCOMPARE(stopper->property("isRecording").toBool(), true);
            QCOMPARE(stopper->property("recordingAudioTrackStatus").toString(), QStringLiteral("Запись"));
        } else if (road == QLatin1String("stopped from another question")) {
            fixture.showQuestion(1);
            stopper = fixture.onPage(34);
            // Component 34 doesn't claim the recording as its own, yet its stop below must end the
            // one made for 33.
            QCOMPARE(stopper->property("isRecording").toBool(), false);
        } else if (road == QLatin1String("another execution opened, then stopped")) {
            fixture.openAnotherExecution();
            stopper = fixture.onPage(34);
            // Proves that the stop comes from execution 6, while the recording still belongs to
            // execution 5.
            QVERIFY(stopper && stopper->componentItem().key.executionId == 6);
        } else if (road == QLatin1String("a second start on another question")) {
            fixture.showQuestion(1);
            stopper = fixture.onPage(34);
            call(stopper, "startRecordingAudio");
            // Refused with a word; the running recorder goes on.
            QCOMPARE(stopper->showErrorLiveData(), AudioRecordingInteractor::busyText());
            // Still one recorder made, still alive and never told to stop: the refused start
            // touched nothing.
            QCOMPARE(fixture.recorders.size(), 1);
            QVERIFY(fixture.recorders.last());
            QCOMPARE(recorder->stops, 0);
            QVERIFY(fixture.audio.isRecording());
        } else if (road == QLatin1String("the execution's send accepted")) {
            // What the recorder wrote so far, when the server accepts the send and the execution's media
            // are cleaned.
            QVERIFY(MediaFiles::writeWav(file, 10000));
            fixture.readyToSend();
            // The spy is attached before the send, so the signal is counted however soon it comes.
            QSignalSpy sent(&fixture.screen, &TaskProgressViewModel::sendAnswersIsSuccess);
            call(&fixture.screen, "sendAnswers");
            TRY_COMPARE(sent.count(), 1);
            QCOMPARE(fixture.answersSent(), 1);
            // The cleaning that follows an accepted send must spare the file of a recording that
            // is still running.
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(fixture.recorders.last());
            QVERIFY(fixture.audio.isRecording());
        } else if (road == QLatin1String("the queue's send accepted with the execution left")) {
            QVERIFY(MediaFiles::writeWav(file, 10000));
            fixture.readyToSend();
            // With the execution left, the answers go out through the background queue and not
            // through the screen's own send. The hide signal marks the end of the queue's run.
            call(&fixture.screen, "leaveExecution");
            QSignalSpy ended(&fixture.screen, &TaskProgressViewModel::hideBackgroundSendNotify);
            emit fixture.screen.restartBackgroundSending();
            TRY_COMPARE(ended.count(), 1);
            QCOMPARE(fixture.answersSent(), 1);
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(fixture.audio.isRecording());
            // Back on the execution, the inspector stops the recording on its question.
            fixture.context.setExecutionId(5);
            fixture.showQuestion(0);
            stopper = fixture.onPage(33);
            QVERIFY(stopper);
        }

        // Ends the recording. The sign-out and the program's end stop it without any component's
        // button; the other roads press stop on the chosen view model. In each case the recorder
        // must be stopped exactly once.
        if (road == QLatin1String("the sign-out with its question left")) {
            fixture.showQuestion(1);
            fixture.page.stopRecordingsForSignOut();
            QCOMPARE(recorder->stops, 1);
            fixture.closeFile();
        } else if (road == QLatin1String("the program's end with its question left")) {
            fixture.showQuestion(1);
            // The recorder closes its file only once the loop turns again, as the platform's does.
            QTimer::singleShot(0, &fixture.page, [&fixture] { fixture.closeFile(); });
            // Invoking the signal by name runs its connected slots without ending the test
            // program. The timer above is set first, because the file can close only while those
            // slots turn the event loop.
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            QCOMPARE(recorder->stops, 1);
            // The end of the program waited: the file is attached by now.
            QCOMPARE(fixture.attachedTo(33).size(), 1);
        } else {
            call(stopper, "stopRecordingAudioAndSave");
            QCOMPARE(recorder->stops, 1);
            fixture.closeFile();
        }

        // Attaching goes on after the file closes, so it is waited for. The file counts as settled
        // a step of its own, and only then is the kept entry expected to be gone.
        TRY_COMPARE(fixture.attachedTo(33).size(), 1);
        TRY_VERIFY(!fixture.audio.isUnsettled(file));
        // Kept in the settings from the start until now, for a run that ends before the file is attached.
        QCOMPARE(fixture.audio.keptRecordings().size(), 0);
        // The task's marks follow the attached file whether its question is shown or not; with execution 6
        // open the graph holds none of execution 5.
        const QuestionPath recorded(VertexKey(5, 0), VertexKey(1, 0), VertexKey(101, 0));
        QCOMPARE(fixture.stateManager.componentStateText(recorded, 33, 0),
                 road == QLatin1String("another execution opened, then stopped") ? QString()
                                                                                 : QStringLiteral("Выполнено"));
        // The file must not land on the component that stopped it, nor on the same component ids
        // in execution 6.
        QCOMPARE(fixture.attachedTo(34), QList<int>());
        QCOMPARE(fixture.attachedTo(33, 6), QList<int>());
        QCOMPARE(fixture.attachedTo(34, 6), QList<int>());
        // Exactly one row, holding the path noted at the start and component 33: the file was
        // neither attached twice nor moved to another place.
        const QList<AttachmentItem> rows = fixture.storage()->getFileAttachments(5);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().fileUrl, file);
        QCOMPARE(rows.first().componentId, 33);
        QVERIFY(QFileInfo(file).size() > 0);
        // Nothing was told as lost.
        QCOMPARE(fixture.messages, QStringList());
        QCOMPARE(fixture.parts.errors(), QStringList());
        // Component 33 is on the page only when its question is shown, so the check is made only
        // then.
        if (BaseComponentViewModel *shown = fixture.onPage(33))
            QCOMPARE(shown->showErrorLiveData(), QString());
        if (BaseComponentViewModel *shown = fixture.onPage(34)) {
            // The refusal of the second start stays on component 34; the successful attach
            // afterwards doesn't clear it.
            QCOMPARE(shown->showErrorLiveData(), road == QLatin1String("a second start on another question")
                                                     ? AudioRecordingInteractor::busyText()
                                                     : QString());
        }
        QVERIFY(!fixture.audio.isBusy());
        // The next recording starts; once the program's end began, none does.
        BaseComponentViewModel *next = fixture.onPage(34) ? fixture.onPage(34) : fixture.onPage(33);
        // A free interactor makes a second recorder, so the count goes from 1 to 2. After the
        // program's end began, the count stays 1 and the component shows the recording error.
        call(next, "startRecordingAudio");
        if (road == QLatin1String("the program's end with its question left")) {
            QCOMPARE(fixture.recorders.size(), 1);
            QCOMPARE(next->property("recordingAudioTrackStatus").toString(), QStringLiteral("Ошибка записи"));
        } else {
            QCOMPARE(fixture.recorders.size(), 2);
        }
    }

    void aRecordingTheLastRunLeftIsAttachedOrToldAtTheNextStart_data()
    {
        // The first column says what the earlier run left behind. The others hold what is expected
        // after the first recovery: an attachment, one message, the file still on disk, and the
        // entry still in the settings.
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("fileStays");
        QTest::addColumn<bool>("kept");
        QTest::newRow("its file whole") << "whole" << true << false << true << false;
        QTest::newRow("its file empty") << "empty" << false << true << false << false;
        QTest::newRow("no file written") << "none" << false << true << false << false;
        QTest::newRow("attached by the end, which was cut before it forgot it")
            << "attached" << true << false << true << false;
        // Never shown to the one signed in, nor told to it: it waits for its owner's sign-in.
        QTest::newRow("made under another account") << "another account" << false << false << true << true;
        // A full disk at start passes: told, and tried again at the start after.
        QTest::newRow("its answer refused by a full disk") << "refused write" << false << true << true << true;
    }

    // Builds by hand what an interrupted run leaves, a file and its entry in the settings, and
    // runs the recovery twice, as two program starts would.
    void aRecordingTheLastRunLeftIsAttachedOrToldAtTheNextStart()
    {
        QFETCH(QString, left);
        QFETCH(bool, attached);
        QFETCH(bool, told);
        QFETCH(bool, fileStays);
        QFETCH(bool, kept);
        OwnerFixture fixture;
        // Taken while question 101 is shown, since component 33 leaves the page on the next line.
        // The recovery thus has to attach with the recording's question out of sight.
        const ComponentIdItem key = fixture.onPage(33)->componentItem().key;
        fixture.showQuestion(1);
        // What a run that ended before the file was attached left behind.
        const QString file = fixture.audioRepository.audioFilePath(key, QStringLiteral("wav"));
        if (left == QLatin1String("empty"))
            writeFile(file, QByteArray());
        else if (left != QLatin1String("none"))
            QVERIFY(MediaFiles::writeWav(file, 10000));
        // The answer already holds the file here. The recovery must notice that and only drop the
        // entry: the row count below stays 1 and doesn't become 2.
        if (left == QLatin1String("attached"))
            QVERIFY(!fixture.progressInteractor.addAudioToAnswer(key, file, 10000, 10000).isEmpty());
        AudioRecordingEntry entry;
        entry.key = key;
        entry.filePath = file;
        // The entry carries the key of the account that made the recording. Only one equal to the
        // signed-in account's shelf key may be recovered now.
        entry.account = left == QLatin1String("another account") ? QStringLiteral("7:someone@else.ru")
                                                                 : fixture.settings()->shelfKey();
        REQUIRE_WRITTEN(fixture.settings()->addAudioRecording(entry));

        {
            // Inserts are refused only while this object lives. The wait is inside the block so
            // that the first recovery meets the refusal to its end, and the second one, after the
            // block, finds writing possible again.
            std::unique_ptr<RefusedInserts> fullDisk;
            if (left == QLatin1String("refused write"))
                fullDisk = std::make_unique<RefusedInserts>(QStringLiteral("fileattachmentdata"));
            fixture.audio.recoverRecordings();
            TRY_VERIFY(!fixture.audio.isUnsettled(file));
        }
        QCOMPARE(fixture.audio.keptRecordings().size(), kept ? 1 : 0);
        QCOMPARE(fixture.attachedTo(33).size(), attached ? 1 : 0);
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), attached ? 1 : 0);
        // A message may arrive by either of two ways, so both are summed: a loss is told once, not
        // once on each.
        QCOMPARE(fixture.messages.size() + fixture.parts.errors().size(), told ? 1 : 0);
        QCOMPARE(QFileInfo::exists(file), fileStays);
        // The start after finds nothing more to do, or attaches what a passing cause kept back.
        fixture.audio.recoverRecordings();
        const bool attachedLater = left == QLatin1String("refused write");
        if (attachedLater)
            TRY_COMPARE(fixture.attachedTo(33).size(), 1);
        // For the refused write the first recovery gives 0 rows and the second 1. For a file
        // attached the first time the count stays at 1, so running again adds no duplicate.
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), attached || attachedLater ? 1 : 0);
        // After the second start only the other account's entry is left, as it still waits for its
        // owner.
        QCOMPARE(fixture.audio.keptRecordings().size(), left == QLatin1String("another account") ? 1 : 0);
    }

    // Both ways of losing a recording happen while its question isn't shown, so no view model of
    // component 33 is there to reset the mark.
    void aRecordingLostOutOfSightLeavesNoMarkInProgress_data()
    {
        QTest::addColumn<bool>("recorderFails");
        QTest::newRow("an empty file, stopped from another question") << false;
        QTest::newRow("the recorder failed with its question left") << true;
    }

    void aRecordingLostOutOfSightLeavesNoMarkInProgress()
    {
        QFETCH(bool, recorderFails);
        OwnerFixture fixture;
        const QuestionPath recorded(VertexKey(5, 0), VertexKey(1, 0), VertexKey(101, 0));
        // The mark before any recording is the baseline. The test compares with it at the end, so
        // it needn't know the wording for an unanswered component.
        const QString unrecorded = fixture.stateManager.componentStateText(recorded, 33, 0);
        call(fixture.onPage(33), "startRecordingAudio");
        FakeAudioRecorder *recorder = fixture.recorders.last();
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        QCOMPARE(fixture.stateManager.componentStateText(recorded, 33, 0), QStringLiteral("В процессе"));
        fixture.showQuestion(1);

        if (recorderFails) {
            // A failing recorder reports the error by itself; no stop is pressed and no file is
            // written.
            emit recorder->error(QMediaRecorder::ResourceError);
        } else {
            call(fixture.onPage(34), "stopRecordingAudioAndSave");
            // The stop is accepted first, and only the closed file turns out empty, so the loss
            // shows when the file is checked and not at the stop.
            writeFile(recorder->location.toLocalFile(), QByteArray());
            recorder->moveTo(QMediaRecorder::LoadedStatus);
        }
        TRY_VERIFY(!fixture.audio.isBusy());
        TRY_VERIFY(!fixture.audio.isUnsettled(recorder->location.toLocalFile()));
        // Nothing was attached, the loss was told, and the question no longer says a recording runs.
        QCOMPARE(fixture.attachedTo(33), QList<int>());
        QVERIFY(!fixture.messages.isEmpty() || !fixture.parts.errors().isEmpty());
        QCOMPARE(fixture.stateManager.componentStateText(recorded, 33, 0), unrecorded);
    }

    void whatTheRecordingDecidesFollowsAnAttachOutOfSight_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("stopped from the question that the recording shows") << false;
        QTest::newRow("the program's end with its question left") << true;
    }

    // Saving on the recording's own question re-evaluates the conditions that depend on it. Here
    // the attach happens while another question is shown, or while the program ends, and the
    // dependent component must follow all the same.
    void whatTheRecordingDecidesFollowsAnAttachOutOfSight()
    {
        QFETCH(bool, quit);
        // Text 35 on question 201 is shown once audio 33 holds a recording.
        ReserveData reserve = OwnerFixture::withSecondAudio(AttachmentFixture::files());
        reserve.components << ExecutionFixture::component(35, ComponentType::InputString, 2, 201, 3);
        // The condition compares the answer of component 33 with null. Without a recording it is
        // null != null, which is false, so text 35 is hidden; an attached recording makes it true.
        reserve.componentConditions << ComponentConditionData(
            7, 5, 35,
            QStringLiteral(R"({"operator":"!=","operand":{"type":"answer","value":{"find_by":)"
                           R"({"question_component_id":33}}},"other_operand":{"type":"value","value":null}})"),
            QString(), QStringLiteral("visible"), QString(), QString(), QString(), QString());
        OwnerFixture fixture(reserve);
        call(fixture.onPage(33), "startRecordingAudio");
        FakeAudioRecorder *recorder = fixture.recorders.last();
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        fixture.showQuestion(1);
        QVERIFY(fixture.onPage(34));
        // The starting point: 35 is missing from the page and stored as not visible, although its
        // neighbour 34 on the same question is shown.
        QVERIFY(!fixture.onPage(35));
        QCOMPARE(fixture.progressInteractor.getAnsweredComponent(5, 2, 1, 35).value(0).isVisible, false);

        if (quit) {
            QTimer::singleShot(0, &fixture.page, [&fixture] { fixture.closeFile(); });
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        } else {
            call(fixture.onPage(34), "stopRecordingAudioAndSave");
            fixture.closeFile();
        }
        TRY_COMPARE(fixture.attachedTo(33).size(), 1);
        TRY_VERIFY(!fixture.audio.isUnsettled(recorder ? recorder->location.toLocalFile() : QString()));
        // As after a save on its own question: the condition's outcome is stored and the page shows it.
        const QList<AnsweredComponentData> rows =
            fixture.progressInteractor.getAnsweredComponent(5, 2, 1, 35);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().isVisible, true);
        // No showQuestion() is called after the stop, so the page has to add component 35 by
        // itself once the condition's outcome changes.
        QVERIFY(fixture.onPage(35));
    }

    void anEmptyCaptureIsRefusedWithAWord_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::newRow("photo") << 31;
        QTest::newRow("video") << 32;
        QTest::newRow("audio") << 33;
    }

    // Each kind of capture hands over its file in its own way, but a file of zero bytes must end
    // alike: the user is told, and neither the answer nor storage keeps anything.
    void anEmptyCaptureIsRefusedWithAWord()
    {
        QFETCH(int, componentId);
        OwnerFixture fixture;
        BaseComponentViewModel *component = fixture.onPage(componentId);
        QVERIFY(component);
        QString file;
        if (componentId == 33) {
            call(component, "startRecordingAudio");
            FakeAudioRecorder *recorder = fixture.recorders.last();
            recorder->moveTo(QMediaRecorder::RecordingStatus);
            // The stop comes before the empty file and the loaded status, the order in which a
            // real recorder closes its file.
            call(component, "stopRecordingAudioAndSave");
            file = writeFile(recorder->location.toLocalFile(), QByteArray());
            recorder->moveTo(QMediaRecorder::LoadedStatus);
        } else if (componentId == 32) {
            call(component, "onCameraButtonClick");
            // The path is asked from the component after the camera button is pressed, so the
            // empty file lies where the component expects its video.
            file = writeFile(call(component, "videoPath").toString(), QByteArray());
            call(component, "saveVideoAttachment", {file});
        } else {
            call(component, "onCameraButtonClick");
            file = writeFile(fixture.mediaFile(31, ComponentType(ComponentType::Photo), "jpg"), QByteArray());
            call(component, "savePhotoAttachment", {file});
        }
        // The file does exist, so the refusal is due to its being empty and not to its being
        // missing.
        QVERIFY(QFileInfo(file).isFile());
        TRY_VERIFY2(!component->showErrorLiveData().isEmpty() || !fixture.messages.isEmpty(),
                    "the refusal is told");
        // The component's record must survive the refusal; only its answer stays unset or empty.
        const boost::optional<ComponentItem> stored = fixture.progressInteractor.getComponentItem(
            ProgressFixture::key(componentId));
        QVERIFY(stored);
        QCOMPARE(BaseAttachmentComponentViewModel::answerAttachmentIds(*stored), QList<int>());
        QVERIFY(!stored->answer || stored->answer->isEmpty());
        QCOMPARE(fixture.storage()->getFileAttachments(5), QList<AttachmentItem>());
    }
};

TELVARION_TEST(RecordingOwnerTest)

#include "RecordingOwnerTest.moc"
