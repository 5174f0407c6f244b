/*
 * Drives an AudioRepository with fake recorders whose status and duration signals are sent by
 * hand, so the order of events is the test's own. newRepository() passes in a factory that
 * remembers the recorders it makes, and current() gives the latest one. start() and stop() route
 * the repository's callbacks into m_calls, where the tests read what was reported and how often.
 * The codec and container lists are copied when a recorder is made, so a test has to set them
 * before it starts a recording.
 */
#include "FakeAudioRecorder.h"
#include "MessageCatcher.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "storage/media/AudioRepository.h"
#include "storage/media/FilePathsRepository.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// Collects what the callbacks reported. Lists are used rather than flags, so a callback that fires
// twice shows as a second entry.
struct Calls
{
    int started = 0;
    QList<qint64> durations;
    QStringList errors;
    QStringList stopped;
    QStringList stopErrors;
};

} // namespace

class AudioRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test and dropped in cleanup(); the expected recording paths lie under it.
    std::unique_ptr<TemporaryDataFolder> m_data;
    FilePathsRepository m_paths;
    QStringList m_codecs;
    QStringList m_containers;
    // Weak pointers, because the repository owns the recorders. An entry turns null once its
    // recorder is deleted, while the size of the list still tells how many were made.
    QList<QPointer<FakeAudioRecorder>> m_recorders;
    Calls m_calls;

    // The factory captures this test object, so the repository must not outlive it. It runs when
    // the repository asks for a recorder, not when the repository is made.
    std::unique_ptr<AudioRepository> newRepository()
    {
        return std::make_unique<AudioRepository>(&m_paths, [this] {
            auto recorder = std::make_unique<FakeAudioRecorder>();
            recorder->codecs = m_codecs;
            recorder->containers = m_containers;
            // The pointer is noted before the move below, which leaves the local unique_ptr empty.
            m_recorders.append(recorder.get());
            return std::unique_ptr<IAudioRecorder>(std::move(recorder));
        });
    }

    // Null when no recorder was made, and also when the last one has been deleted since.
    FakeAudioRecorder *current() const { return m_recorders.isEmpty() ? nullptr : m_recorders.last().data(); }

    // Returns the path of the new file, or an empty string when the start is refused. With the
    // default key (3, 1, 1, 2, 4) the last number names the media folder and the others give the
    // file name 1_2_3_1.
    QString start(AudioRepository &repository, const ComponentIdItem &key = ComponentIdItem(3, 1, 1, 2, 4))
    {
        return repository.startRecording(
            key, [this] { ++m_calls.started; }, [this](qint64 ms) { m_calls.durations.append(ms); },
            [this](const QString &message) { m_calls.errors.append(message); });
    }

    // Stop errors go to a list of their own, apart from the errors of the start callbacks. The
    // path is not reported by this call but when the recorder has closed its file.
    void stop(AudioRepository &repository)
    {
        repository.stopRecording([this](const QString &path) { m_calls.stopped.append(path); },
                                 [this](const QString &message) { m_calls.stopErrors.append(message); });
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TemporaryDataFolder>();
        QVERIFY(m_data->isValid());
        m_recorders.clear();
        m_calls = Calls();
        // The preferred pair, audio/PCM and wav, stands second in both lists, so simply taking the
        // first entries would fail the main test.
        m_codecs = QStringList{QStringLiteral("audio/vorbis"), QStringLiteral("audio/PCM")};
        m_containers = QStringList{QStringLiteral("ogg"), QStringLiteral("wav")};
    }

    void cleanup() { m_data.reset(); }

    void recordsOneAnswerFromStartToStop()
    {
        auto repository = newRepository();
        QVERIFY(!repository->isRecording());
        // The recorder (and the media framework behind it) is only made when a recording starts.
        QVERIFY(m_recorders.isEmpty());

        const QString path = start(*repository);
        QCOMPARE(path, m_data->filePath(QStringLiteral("media/4/audio/uploads/1_2_3_1.wav")));
        FakeAudioRecorder *recorder = current();
        QCOMPARE(m_recorders.size(), 1);
        QCOMPARE(recorder->settings.codec(), QStringLiteral("audio/PCM"));
        QCOMPARE(recorder->settings.quality(), QMultimedia::HighQuality);
        QCOMPARE(recorder->container, QStringLiteral("wav"));
        QCOMPARE(recorder->location, QUrl::fromLocalFile(path));
        QCOMPARE(recorder->records, 1);
        // The repository counts as recording from the accepted start on, before the recorder
        // reports RecordingStatus.
        QVERIFY(repository->isRecording());

        // The status is sent twice, but the started callback must run once, as checked at the end.
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        emit recorder->durationChanged(120);
        emit recorder->durationChanged(240);
        // LoadedStatus without a requested stop must not report a finished file, and the stop
        // below must still work after it.
        recorder->moveTo(QMediaRecorder::LoadedStatus);
        QVERIFY2(m_calls.stopped.isEmpty(), "no stop was asked");

        stop(*repository);
        // A stop passes through several statuses. The path is to be reported once, although
        // UnloadedStatus follows LoadedStatus.
        recorder->moveTo(QMediaRecorder::FinalizingStatus);
        recorder->moveTo(QMediaRecorder::LoadedStatus);
        recorder->moveTo(QMediaRecorder::UnloadedStatus);
        QCOMPARE(m_calls.started, 1);
        QCOMPARE(m_calls.durations, (QList<qint64>{120, 240}));
        QCOMPARE(m_calls.stopped, QStringList{path});
        QVERIFY(m_calls.errors.isEmpty() && m_calls.stopErrors.isEmpty());
        QVERIFY(!repository->isRecording());
    }

    void choosesTheFirstCodecAndContainerOtherwise_data()
    {
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QString>("ending");
        QTest::newRow("ogg") << QStringList{QStringLiteral("ogg"), QStringLiteral("mp4")}
                             << QStringLiteral("1_2_3_1.ogg");
        // The container is handed to the recorder as the media type audio/x-wav, while the file
        // still has to end in .wav.
        QTest::newRow("wav media type") << QStringList{QStringLiteral("audio/x-wav")}
                                        << QStringLiteral("media/4/audio/uploads/1_2_3_1.wav");
    }

    void choosesTheFirstCodecAndContainerOtherwise()
    {
        QFETCH(QStringList, containers);
        QFETCH(QString, ending);
        // Neither the exact text audio/PCM nor the container wav is on offer in these cases, so
        // the first entry of each list is expected.
        m_codecs = QStringList{QStringLiteral("audio/vorbis"), QStringLiteral("audio/pcm")};
        m_containers = containers;
        auto repository = newRepository();
        const QString path = start(*repository);
        QVERIFY2(path.endsWith(ending), qPrintable(path));
        QCOMPARE(current()->settings.codec(), QStringLiteral("audio/vorbis"));
        QCOMPARE(current()->container, containers.first());
        QCOMPARE(current()->records, 1);
    }

    void refusesAContainerThatNamesNoFile_data()
    {
        QTest::addColumn<QStringList>("codecs");
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QString>("warning");
        QTest::newRow("flac") << QStringList{QStringLiteral("audio/PCM")} << QStringList{QStringLiteral("flac")}
                              << QStringLiteral("Audio container is unknown");
        // The container alone would do here; the missing codecs are enough to refuse the start.
        QTest::newRow("no codecs") << QStringList() << QStringList{QStringLiteral("wav")}
                                   << QStringLiteral("There are no codecs for audio");
        QTest::newRow("no containers") << QStringList{QStringLiteral("audio/PCM")} << QStringList()
                                       << QStringLiteral("There are no containers for audio");
    }

    void refusesAContainerThatNamesNoFile()
    {
        QFETCH(QStringList, codecs);
        QFETCH(QStringList, containers);
        QFETCH(QString, warning);
        m_codecs = codecs;
        m_containers = containers;
        auto repository = newRepository();
        MessageCatcher catcher;
        // A refused start gives an empty path, which callers can tell from a real one.
        QCOMPARE(start(*repository), QString());
        QVERIFY(catcher.contains(warning));
        // The refusal comes after a recorder was made, since its lists have to be asked first.
        // That recorder is still alive here and was not told to record.
        QCOMPARE(current()->records, 0);
        // The three cases share one message for the callback; just the logged warning tells the
        // causes apart.
        QCOMPARE(m_calls.errors, QStringList{QStringLiteral("Audio container is unknown")});
        QVERIFY(!repository->isRecording());
    }

    void aStopBeforeAnyStartStopsNothing()
    {
        auto repository = newRepository();
        MessageCatcher catcher;
        // Neither callback runs for a stop with nothing to stop: a caller waiting for one of them
        // would get no reply, just a warning in the log.
        stop(*repository);
        QVERIFY(catcher.contains(QStringLiteral("No audio recording to stop")));
        QVERIFY(m_calls.stopped.isEmpty() && m_calls.stopErrors.isEmpty());
        QVERIFY(m_recorders.isEmpty());
        QVERIFY(!repository->isRecording());
    }

    void misuseWhileStartingIsReportedOnce()
    {
        auto repository = newRepository();
        const QString path = start(*repository);
        FakeAudioRecorder *recorder = current();

        // Durations that arrive before RecordingStatus are dropped. Two of them, 5 and 6, give one
        // error and no entry in durations.
        emit recorder->durationChanged(5);
        emit recorder->durationChanged(6);
        QCOMPARE(m_calls.errors, QStringList{QStringLiteral("Wrong QMediaRecorder::StartingStatus in durationChanged")});
        QVERIFY(m_calls.durations.isEmpty());

        // A stop while still starting is reported as an error, yet it is carried out: the recorder
        // is stopped once and the path follows when the file is closed.
        stop(*repository);
        QCOMPARE(m_calls.stopErrors, QStringList{QStringLiteral("Wrong state QMediaRecorder::StartingStatus on stop")});
        QCOMPARE(recorder->stops, 1);
        recorder->moveTo(QMediaRecorder::LoadedStatus);
        QCOMPARE(m_calls.stopped, QStringList{path});
    }

    /** The running recorder is never thrown away: a second start is refused until the first file is closed. */
    void aSecondStartWaitsForTheFirstRecordingsFile()
    {
        auto repository = newRepository();
        const QString firstPath = start(*repository);
        // A weak pointer, so that the check after the refusal can tell a living recorder from a
        // deleted one.
        QPointer<FakeAudioRecorder> first = current();
        first->moveTo(QMediaRecorder::RecordingStatus);
        int secondStarted = 0;
        QStringList secondErrors;
        // Has counters of its own, so m_calls keeps showing just the first recording. The key
        // differs from the default in its third number, 2 instead of 1, which gives another file
        // name. The duration callback is left empty.
        const auto startSecond = [&] {
            return repository->startRecording(
                ComponentIdItem(3, 1, 2, 2, 4), [&] { ++secondStarted; }, {},
                [&](const QString &message) { secondErrors.append(message); });
        };

        // The refusal must leave no trace on the running recording: no second recorder is made,
        // the first is not stopped, and the recording key is still the first one.
        QCOMPARE(startSecond(), QString());
        QCOMPARE(secondErrors, QStringList{AudioRepository::busyText()});
        QCOMPARE(m_recorders.size(), 1);
        QVERIFY(!first.isNull());
        QCOMPARE(first->stops, 0);
        QVERIFY(repository->isRecording());
        QCOMPARE(repository->recordingKey(), ComponentIdItem(3, 1, 1, 2, 4));

        // Stopped but its file not closed yet: still refused.
        stop(*repository);
        QCOMPARE(startSecond(), QString());
        QCOMPARE(secondErrors.size(), 2);
        // This status closes the first file, and from here on a new start is accepted.
        first->moveTo(QMediaRecorder::LoadedStatus);
        QCOMPARE(m_calls.stopped, QStringList{firstPath});

        const QString secondPath = startSecond();
        QVERIFY(!secondPath.isEmpty());
        QVERIFY(secondPath != firstPath);
        // The second recording gets a recorder of its own instead of reusing the first.
        QCOMPARE(m_recorders.size(), 2);
        current()->moveTo(QMediaRecorder::RecordingStatus);
        QCOMPARE(secondStarted, 1);
        QCOMPARE(m_calls.started, 1);
        // Still the two refusals from before; the accepted start added no error.
        QCOMPARE(secondErrors.size(), 2);
    }
};

TELVARION_TEST(AudioRepositoryTest)
#include "AudioRepositoryTest.moc"
