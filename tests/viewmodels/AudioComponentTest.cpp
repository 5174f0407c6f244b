/*
 * Drives audio recording from the page's calls down to the stored answer, with a recorder double
 * in place of the device. A test starts and stops through the view model, writes the WAV file the
 * recorder would have left, then moves the double to LoadedStatus, after which the file is
 * measured and attached or refused. Measuring may end later than the call that caused it, so
 * results are awaited before stored ids and limits are read. A second class checks the same
 * component and the player with the audio module absent, running its cases in a child process.
 */
#include "AttachmentFixture.h"
#include "EventWait.h"
#include "FakeAudioRecorder.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "RefusedAnswerWrites.h"
#include "TestRegistry.h"
#include "WithoutModules.h"

#include "common/pages/InfoConnectionsModel.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "interactors/audio/AudioRecordingInteractor.h"
#include "storage/media/AudioRepository.h"
#include "viewmodels/components/AudioComponentViewModel.h"
#include "viewmodels/lists/AudioPlayerModel.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

/** The audio component 33 with a duration rule of 15 to 60 seconds, recording through the recorder double. */
struct AudioFixture : AttachmentFixture
{
    // The newest recorder is last, which is how the tests find the one in use. The list stands
    // before the repository because its address goes into the repository's recorder maker, and
    // members are destroyed in reverse order, so it also outlives the repository. A QPointer entry
    // turns null once its recorder is deleted.
    QList<QPointer<FakeAudioRecorder>> recorders;
    AudioRepository repository{&paths, FakeAudioRecorder::wavMaker(&recorders)};
    AudioRecordingInteractor recording{&repository, &progressInteractor};
    // Texts from all view models made by audio() land here in the order they were reported, until
    // a test clears the list.
    QStringList statuses;

    AudioFixture()
    {
        // The rule has to be in place before audio() is called, because audio() reads component 33
        // once and hands that record to the view model.
        show(files({}, QJsonObject{{"audio", QJsonObject{{"validate_duration", true}, {"min", 15}, {"max", 60}}}}));
    }

    /** The page's view model; it records through the double unless given another recording road. */
    std::unique_ptr<AudioComponentViewModel> audio(AudioRecordingInteractor *recordingRoad = nullptr)
    {
        // Read afresh on each call, so a view model made later starts from the attachment ids
        // stored by then.
        const ComponentItem record = item(33);
        auto viewModel = std::make_unique<AudioComponentViewModel>(
            record, path(), BaseAttachmentComponentViewModel::answerAttachmentIds(record), &progressInteractor,
            &stateManager, recordingRoad ? recordingRoad : &recording, &components, parts.systemModel.get());
        // The view model is also the context object, so the connection ends with it and the raw
        // pointer in the lambda is not used after its destruction.
        QObject::connect(viewModel.get(), &AudioComponentViewModel::recordingAudioTrackStatusChanged,
                         viewModel.get(), [this, model = viewModel.get()] {
                             statuses << model->recordingAudioTrackStatus();
                         });
        return viewModel;
    }

    /** Records for the given seconds as the page does; the recorder double leaves a WAV file that long. */
    void record(QObject *viewModel, int seconds)
    {
        call(viewModel, "startRecordingAudio");
        // Taken only after the start call, which makes the repository create the recorder; last()
        // needs a list that is not empty.
        FakeAudioRecorder *recorder = recorders.last();
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        // 1500 ms shows up as the status "00:01": the time is cut to whole seconds, not rounded.
        emit recorder->durationChanged(1500);
        call(viewModel, "stopRecordingAudioAndSave");
        // The length is given in milliseconds, so 20 seconds become 20000. The file must exist
        // before LoadedStatus is reported, since that is the point from which it is measured. A
        // failed QVERIFY here leaves only this helper, not the test that called it.
        QVERIFY(MediaFiles::writeWav(recorder->location.toLocalFile(), seconds * 1000));
        recorder->moveTo(QMediaRecorder::LoadedStatus);
    }

    /** The limits the stored answer holds, in seconds. */
    QPair<qint64, qint64> storedLimits()
    {
        const auto answer = item(33).answer.dynamicCast<AudioAnswer>();
        // Without an audio answer the pair is -1 and -1, which keeps a missing answer apart from
        // an emptied one, whose limits are 0 and 0.
        return answer ? qMakePair(answer->minDuration, answer->maxDuration) : qMakePair(qint64(-1), qint64(-1));
    }
};

} // namespace

// "Начать аудиозапись" is the idle status. After a recording it comes back only when the file has
// been dealt with, so the tests wait for it before they count attachments.
class AudioComponentTest : public QObject
{
    Q_OBJECT

private slots:
    // The private bus has to be set up before the first fixture is built. If this fails, Qt Test
    // does not run the cases.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Recordings of 20, 30 and 10 seconds meet the rule of 15 to 60. The first two are attached
    // and give the limits 20 and 30; had the refused one been counted, the lower limit would be
    // 10.
    void recordingsAreAttachedOnlyWithinTheDurationRule()
    {
        AudioFixture fixture;
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        QCOMPARE(audio->recordingAudioTrackStatus(), QStringLiteral("Начать аудиозапись"));

        fixture.record(audio.get(), 20);
        // Only the first four texts are compared, because the return to the idle text depends on
        // when measuring ends.
        QCOMPARE(fixture.statuses.mid(0, 4), (QStringList{"Инициализация устройства", "Запись", "00:01",
                                                          "Остановка устройства"}));
        TRY_COMPARE(fixture.statuses.last(), QStringLiteral("Начать аудиозапись"));
        QCOMPARE(audio->attachmentsCount(), 1);
        QCOMPARE(call(audio.get(), "attachmentTitle", {0}).toString(), QStringLiteral("00:20"));

        // Drops the texts of the first recording. record() reports new ones at once, so last()
        // below has an entry to read.
        fixture.statuses.clear();
        fixture.record(audio.get(), 30);
        TRY_COMPARE(fixture.statuses.last(), QStringLiteral("Начать аудиозапись"));
        QCOMPARE(audio->attachmentsCount(), 2);
        QCOMPARE(fixture.storedLimits(), qMakePair(qint64(20), qint64(30)));

        fixture.statuses.clear();
        fixture.record(audio.get(), 10);
        TRY_COMPARE(fixture.statuses.last(), QStringLiteral("Начать аудиозапись"));
        QCOMPARE(audio->showErrorLiveData(), QStringLiteral("Длительность аудио файла должна быть не меньше 15 секунд"));
        QCOMPARE(audio->attachmentsCount(), 2);
        QCOMPARE(fixture.storedIds(33).size(), 2);
        QCOMPARE(fixture.storedLimits(), qMakePair(qint64(20), qint64(30)));
        // With two attachments, position 5 lies outside the list: the duration is then 1 and the
        // source empty, rather than a failure.
        QCOMPARE(call(audio.get(), "audioDuration", {5}).toLongLong(), qint64(1));
        QCOMPARE(call(audio.get(), "attachmentSource", {5}).toString(), QString());

        // The stored limits follow the recordings that remain, never the refused one.
        call(audio.get(), "deleteAttachment", {0});
        QCOMPARE(audio->attachmentsCount(), 1);
        // Deleting the 20 second recording leaves the 30 second one as both the shortest and the
        // longest.
        QCOMPARE(fixture.storedLimits(), qMakePair(qint64(30), qint64(30)));
        QVERIFY(audio->clearComponentItem());
        // Clearing keeps an audio answer with zero limits; a removed answer would read as -1 and
        // -1 here.
        QCOMPARE(fixture.storedLimits(), qMakePair(qint64(0), qint64(0)));
    }

    void aReopenedComponentShowsItsRecordingsWithTheirLengths()
    {
        AudioFixture fixture;
        {
            // The inner scope destroys the first view model, so the second one can show only what
            // was stored.
            std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
            fixture.record(audio.get(), 20);
            TRY_COMPARE(audio->attachmentsCount(), 1);
        }
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        TRY_COMPARE(audio->attachmentsCount(), 1);
        QCOMPARE(call(audio.get(), "attachmentTitle", {0}).toString(), QStringLiteral("00:20"));
        // The duration is in milliseconds while the title shows minutes and seconds, so 20000 and
        // "00:20" are the same length.
        QCOMPARE(call(audio.get(), "audioDuration", {0}).toLongLong(), qint64(20000));
    }

    // A recording that is already stored stays in the list when it cannot be measured. A new one
    // in the same position is refused, as aRecordingThatCannotBeMeasuredIsNotAttached shows.
    void anUnreadableRecordingIsStillListedWithAnUnknownLength()
    {
        AudioFixture fixture;
        const QString broken = writeFile(fixture.mediaFile(33, ComponentType(ComponentType::Audio), "wav"),
                                         "not a sound");
        fixture.attach(33, ComponentType(ComponentType::Audio), broken);
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        TRY_COMPARE(audio->attachmentsCount(), 1);
        QCOMPARE(call(audio.get(), "attachmentTitle", {0}).toString(), QStringLiteral("00:00"));
        // It can still be deleted.
        call(audio.get(), "deleteAttachment", {0});
        QCOMPARE(fixture.storedIds(33), QList<int>());
    }

    void everyRecordingIsAttachedWhileAnotherIsMeasured_data()
    {
        // When true, a 25 second file is attached before the component opens and one of 30 seconds
        // is recorded. When false, 20 and 30 seconds are recorded back to back. Both rows must end
        // with two attachments.
        QTest::addColumn<bool>("storedBefore");
        QTest::newRow("two in quick succession") << false;
        QTest::newRow("right after opening with a stored one") << true;
    }

    void everyRecordingIsAttachedWhileAnotherIsMeasured()
    {
        QFETCH(bool, storedBefore);
        AudioFixture fixture;
        if (storedBefore) {
            const QString stored = fixture.mediaFile(33, ComponentType(ComponentType::Audio), "wav");
            QVERIFY(MediaFiles::writeWav(stored, 25000));
            fixture.attach(33, ComponentType(ComponentType::Audio), stored);
        }
        // Opening the question measures the stored recordings; the new ones come before that ends.
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        if (!storedBefore)
            fixture.record(audio.get(), 20);
        // Nothing is awaited before this recording. A wait here would let the earlier measurement
        // finish and remove the overlap under test.
        fixture.record(audio.get(), 30);

        TRY_COMPARE(audio->attachmentsCount(), 2);
        TRY_COMPARE(fixture.statuses.last(), QStringLiteral("Начать аудиозапись"));
        QCOMPARE(fixture.storedIds(33).size(), 2);
        QCOMPARE(audio->showErrorLiveData(), QString());
        QCOMPARE(audio->property("state").toString(), QStringLiteral("Выполнено"));
        // The lower limit comes from the earlier recording and the upper from the later one, so
        // losing either would change the pair.
        QCOMPARE(fixture.storedLimits(), storedBefore ? qMakePair(qint64(25), qint64(30))
                                                      : qMakePair(qint64(20), qint64(30)));
    }

    void aRecordingWhoseAnswerIsNotStoredLeavesNoRowToUpload()
    {
        AudioFixture fixture;
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        MessageCatcher quiet;
        // Cleared so that the single message expected below can come only from the refused
        // recording.
        fixture.messages.clear();

        // Put in force after the component is open, so that only the write made for the recording
        // is refused.
        RefusedAnswerWrites refused;
        QVERIFY(refused.isActive());
        fixture.record(audio.get(), 20);
        TRY_COMPARE(fixture.statuses.last(), QStringLiteral("Начать аудиозапись"));
        QCOMPARE(fixture.messages.size(), 1);
        QCOMPARE(audio->attachmentsCount(), 0);
        QCOMPARE(fixture.storedIds(33), QList<int>());
        // The page said the recording was not attached: no row of it is left for the sending to upload.
        QCOMPARE(fixture.storage()->getFileAttachments(5), QList<AttachmentItem>());
        QCOMPARE(fixture.uploadRequests(), 0);
    }

    // With no recordings there is no length to hold against 15 to 60 seconds. The save must pass
    // both for a component that was never filled and for one whose recordings were deleted.
    void anEmptyAnswerIsSavedWithoutALengthCheck()
    {
        AudioFixture fixture;
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        // A save that goes through has the graph recompute the component's state.
        QSignalSpy saved(audio.get(), &BaseComponentViewModel::stateChanged);
        call(audio.get(), "save");
        QCOMPARE(audio->showErrorLiveData(), QString());
        QCOMPARE(saved.count(), 1);

        // The same once the last recording is deleted.
        fixture.record(audio.get(), 20);
        TRY_COMPARE(audio->attachmentsCount(), 1);
        call(audio.get(), "deleteAttachment", {0});
        // Recording and deleting can change the state as well, so the spy is emptied to count the
        // second save alone.
        saved.clear();
        call(audio.get(), "save");
        QCOMPARE(audio->showErrorLiveData(), QString());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(fixture.storedIds(33), QList<int>());
    }

    void aRecordingCutShortIsToldAndNeverAttached_data()
    {
        // Tells whether the page asks to stop before the recorder fails or after it has already
        // stopped by itself.
        QTest::addColumn<bool>("stopAskedFirst");
        // The error travels through the table as an int and is cast back where the signal is
        // emitted.
        QTest::addColumn<int>("error");
        QTest::newRow("no space left while recording") << false << int(QMediaRecorder::OutOfSpaceError);
        QTest::newRow("no space left while stopping") << true << int(QMediaRecorder::OutOfSpaceError);
        QTest::newRow("input lost while recording") << false << int(QMediaRecorder::ResourceError);
    }

    void aRecordingCutShortIsToldAndNeverAttached()
    {
        QFETCH(bool, stopAskedFirst);
        QFETCH(int, error);
        AudioFixture fixture;
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        MessageCatcher quiet;
        call(audio.get(), "startRecordingAudio");
        FakeAudioRecorder *recorder = fixture.recorders.last();
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        emit recorder->durationChanged(20000);
        // What the recorder wrote before it failed: a file as long as the page counted.
        const QString file = recorder->location.toLocalFile();
        // The file is readable and its 20 seconds fit the rule, so the recorder's error is the
        // only ground for refusing it.
        QVERIFY(MediaFiles::writeWav(file, 20000));
        if (stopAskedFirst)
            call(audio.get(), "stopRecordingAudioAndSave");
        emit recorder->error(QMediaRecorder::Error(error));
        // The state is set before the status is announced, so whatever handles the status finds a
        // recorder that has stopped.
        recorder->currentState = QMediaRecorder::StoppedState;
        recorder->moveTo(QMediaRecorder::LoadedStatus);
        if (!stopAskedFirst)
            call(audio.get(), "stopRecordingAudioAndSave");
        TRY_VERIFY(!audio->showErrorLiveData().isEmpty());
        // The checks below expect nothing to be attached, and they would also pass too early. The
        // pause gives a late attachment time to appear.
        QTest::qWait(200);

        QVERIFY2(audio->showErrorLiveData().startsWith(QStringLiteral("Аудиозапись прервана")),
                 qPrintable(audio->showErrorLiveData()));
        // A stop asked of a recorder that has already failed must not leave the page waiting for
        // the device.
        QVERIFY(fixture.statuses.last() != QStringLiteral("Остановка устройства"));
        QCOMPARE(audio->property("isRecording").toBool(), false);
        QCOMPARE(audio->attachmentsCount(), 0);
        QCOMPARE(fixture.storedIds(33), QList<int>());
        QVERIFY(!QFileInfo::exists(file));
    }

    /** The view model that started the recording is gone: its file still reaches its component, once. */
    void recorderReportsAfterTheViewModelIsGoneReachItsComponent()
    {
        AudioFixture fixture;
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        call(audio.get(), "startRecordingAudio");
        FakeAudioRecorder *recorder = fixture.recorders.last();
        call(audio.get(), "stopRecordingAudioAndSave");
        // The stop has been asked, but the recorder has not reported anything yet. All its signals
        // below arrive with no view model left, so the interactor has to carry the file to the
        // component.
        audio.reset();
        QVERIFY(MediaFiles::writeWav(recorder->location.toLocalFile(), 20000));
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        emit recorder->durationChanged(1500);
        recorder->moveTo(QMediaRecorder::LoadedStatus);
        TRY_COMPARE(fixture.storedIds(33).size(), 1);
        // The id may be stored before the interactor is done with the file. Counting again once it
        // is settled would reveal a second attachment.
        TRY_VERIFY(!fixture.recording.isUnsettled(recorder->location.toLocalFile()));
        QCOMPARE(fixture.storedIds(33).size(), 1);
        QCOMPARE(fixture.storedLimits(), qMakePair(qint64(20), qint64(20)));
    }
};

TELVARION_TEST(AudioComponentTest)

// Recording, measuring and playing stand on the audio module, loaded on first use. Without it each
// fails the way the page sees, never by a crash and never with a recording attached. A loaded module
// stays for the process, so the cases run in a child of this program whose module folder is empty.
class AudioWithoutModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyCasePassesInAChildWithoutTheModule()
    {
        // The child runs this class too, so without the skip it would start a child of its own.
        if (WithoutModules::inChild())
            QSKIP("the child runs the cases");
        QString output;
        QVERIFY2(WithoutModules::run(QStringLiteral("AudioWithoutModuleTest"), &output), qPrintable(output));
        // A skipped case does not print a PASS line, so each name is looked for as well as the
        // overall result. Renaming one of these slots means changing this list.
        for (const char *name : {"aRecordingDoesNotStart", "aRecordingThatCannotBeMeasuredIsNotAttached",
                                 "nothingPlays"}) {
            QVERIFY2(output.contains(QStringLiteral("PASS   : AudioWithoutModuleTest::%1()").arg(name)),
                     qPrintable(output));
        }
    }

    void aRecordingDoesNotStart()
    {
        if (!WithoutModules::inChild())
            QSKIP("runs in a child without the audio module");
        AudioFixture fixture;
        // Built without a recorder maker, unlike the fixture's repository, so the start goes to
        // the real recorder, which needs the module.
        AudioRepository platformRecorder(&fixture.paths);
        AudioRecordingInteractor recording(&platformRecorder, &fixture.progressInteractor);
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio(&recording);
        MessageCatcher catcher;
        call(audio.get(), "startRecordingAudio");
        QCOMPARE(fixture.statuses, (QStringList{"Инициализация устройства", "Ошибка записи"}));
        QCOMPARE(audio->property("isRecording").toBool(), false);
        QVERIFY(catcher.contains(QStringLiteral("Audio cannot be recorded or played: the module libtelvarion_audio.so "
                                                "was not found")));
        QVERIFY(catcher.contains(QStringLiteral("Audio recorder is unavailable")));
        QCOMPARE(audio->attachmentsCount(), 0);
        QCOMPARE(fixture.storedIds(33), QList<int>());
    }

    // The recorder double works without the module, so recording ends normally and only the
    // measuring fails. The 20 seconds would fit the rule, but a length that cannot be read is not
    // accepted.
    void aRecordingThatCannotBeMeasuredIsNotAttached()
    {
        if (!WithoutModules::inChild())
            QSKIP("runs in a child without the audio module");
        AudioFixture fixture;
        std::unique_ptr<AudioComponentViewModel> audio = fixture.audio();
        fixture.record(audio.get(), 20);
        TRY_COMPARE(fixture.statuses.last(), QStringLiteral("Начать аудиозапись"));
        QVERIFY2(audio->showErrorLiveData().startsWith(
                     QStringLiteral("Не удалось определить длительность аудиозаписи: Audio player is unavailable: ")),
                 qPrintable(audio->showErrorLiveData()));
        QCOMPARE(audio->attachmentsCount(), 0);
        QCOMPARE(fixture.storedIds(33), QList<int>());
    }

    void nothingPlays()
    {
        if (!WithoutModules::inChild())
            QSKIP("runs in a child without the audio module");
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("note.wav"));
        // A proper file of 3 seconds, so a failure to play cannot be blamed on its content.
        QVERIFY(MediaFiles::writeWav(file, 3000));
        InfoConnectionsModel messages;
        QSignalSpy shown(&messages, &InfoConnectionsModel::showMessage);
        AudioPlayerModel player(&messages);
        QSignalSpy paths(&player, &AudioPlayerModel::audioFilePathChanged);
        MetaCall::invoke(&player, "play", {file});
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Не удалось воспроизвести аудиозапись"));
        QCOMPARE(shown.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::ERROR);
        MetaCall::invoke(&player, "pause");
        MetaCall::invoke(&player, "stop");
        // A file that could not be played never becomes the current path, and pausing or stopping
        // afterwards has nothing to reset.
        QCOMPARE(paths.count(), 0);
    }
};

TELVARION_TEST(AudioWithoutModuleTest)
#include "AudioComponentTest.moc"
