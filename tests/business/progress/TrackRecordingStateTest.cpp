/*
 * Runs the track recording state against a real database and real settings files and checks that
 * three things stay in step: the tracks being recorded, their stored points and the running flag
 * in the settings. Two tracks of execution 5 are prepared before each test, so that finishing one
 * can be told apart from finishing the last. The final test makes the database refuse a write and
 * checks what state is left.
 */
#include "AnsweredChainsFixture.h"
#include "TestRegistry.h"

#include "business/task_progress/progress/TrackRecordingState.h"
#include "storage/settings/SettingsStore.h"

#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace AnsweredChainsFixture;
using namespace DatabaseFixture;

class TrackRecordingStateTest : public QObject
{
    Q_OBJECT

private:
    Facade m_facade;
    LocalStorage *m_storage = &m_facade.storage;
    // Declared before m_settings, so the settings are destroyed first and the directory with their
    // files is removed afterwards.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    // Part of the file names, so userFile() points to a different file as soon as this changes.
    int m_files = 0;
    // Both tracks share chain, question and execution and differ only by component, so a check
    // that ignores the component id would mix them up.
    const AnsweredComponentData m_first = answeredRow(11, ComponentType::WriteTrack, 1, 101, 0, 1);
    const AnsweredComponentData m_second = answeredRow(12, ComponentType::WriteTrack, 1, 101, 0, 2);

    static ComponentIdItem keyOf(const AnsweredComponentData &row)
    {
        return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId);
    }

    QString userFile() const { return m_dir.filePath(QStringLiteral("user%1.ini").arg(m_files)); }

    // Looks the flag up by its key in the user file rather than through the settings store, so it
    // also fixes the key's name. A missing key reads as false.
    bool storedRunningFlag() const
    {
        return QSettings(userFile(), QSettings::IniFormat)
            .value(QStringLiteral("execution/IS_RUNNING"))
            .toBool();
    }

private slots:
    void init()
    {
        freshDatabase();
        // New files each time: QSettings shares parsed files within a process.
        ++m_files;
        // The counter must already be raised here, because userFile() uses it. The first test
        // works with user1.ini and config1.ini.
        m_settings = std::make_unique<SettingsStore>(userFile(), m_dir.filePath(QStringLiteral("config%1.ini").arg(m_files)));
        ReserveData reserve = twoChains();
        reserve.components.clear();
        addComponent(reserve, m_first);
        addComponent(reserve, m_second);
        QVERIFY(m_storage->saveReserveData(reserve));
        QVERIFY(
            m_storage->saveAnsweredChain({answeredChain(1, 0)}, {answeredQuestion(101, 1, 0)}, {m_first, m_second}));
    }

    // Resuming continues a track and keeps its points; starting begins a new one and deletes them.
    // Both are called on the same track, so a start must also clear one that is already being
    // recorded.
    void startDropsStoredPointsResumeKeepsThem()
    {
        TrackRecordingState state(m_storage, m_settings.get());
        const ComponentIdItem key = keyOf(m_first);
        QVERIFY(m_storage->saveAnsweredTrackPoints(key, {{55.1, 37.2, 3.0}}, 1.0f));
        state.resumeRecording(key);
        QCOMPARE(m_storage->getAnsweredTrackPoints(key).size(), 1);
        QVERIFY(state.isRecording(5));
        QVERIFY(state.hasRecording(key));

        QVERIFY(state.startRecording(key));
        QVERIFY(m_storage->getAnsweredTrackPoints(key).isEmpty());
        QVERIFY(storedRunningFlag());
    }

    void executionRecordsUntilItsLastTrackIsFinished()
    {
        TrackRecordingState state(m_storage, m_settings.get());
        QVERIFY(state.startRecording(keyOf(m_first)));
        QVERIFY(state.startRecording(keyOf(m_second)));
        // Recording is asked per execution: neither -1 nor another execution counts as recording
        // while 5 does.
        QVERIFY(!state.isRecording(-1));
        QVERIFY(!state.isRecording(6));

        QVERIFY(state.finishRecording(keyOf(m_first)));
        QVERIFY(state.isRecording(5));
        QVERIFY(!state.hasRecording(keyOf(m_first)));
        QVERIFY(state.hasRecording(keyOf(m_second)));
        // The flag covers both tracks together, so finishing the first must not clear it.
        QVERIFY(m_settings->execution()->isTrackRecordingRunning());

        QVERIFY(state.finishRecording(keyOf(m_second)));
        QVERIFY(!state.isRecording(5));
        QVERIFY(!state.hasRecording(keyOf(m_second)));
        QVERIFY(!storedRunningFlag());
        // The finished track's answer is closed: stored with an end time and no points.
        const AnsweredComponentData stored = m_storage->getAnsweredComponent(5, 1, 0, 12).value(0);
        // If no row were found, value(0) would give a default row instead of reading past the end
        // of the list.
        QVERIFY(stored.endTime > 0);
        QVERIFY(m_storage->getAnsweredTrackPoints(keyOf(m_second)).isEmpty());
    }

    // One track is started and the other resumed, since stopping must cover both ways into a
    // recording.
    void stopAllClearsEveryTrack()
    {
        TrackRecordingState state(m_storage, m_settings.get());
        QVERIFY(state.startRecording(keyOf(m_first)));
        state.resumeRecording(keyOf(m_second));
        state.stopAllRecordings();
        QVERIFY(!state.isRecording(5));
        QVERIFY(!state.hasRecording(keyOf(m_first)));
        QVERIFY(!state.hasRecording(keyOf(m_second)));
        QVERIFY(!m_settings->execution()->isTrackRecordingRunning());
    }

    // A refused start would lay the new track over the old one; a refused close still stops the recording.
    void aRefusedWriteIsAnsweredAndTheTrackStaysWhole_data()
    {
        // Each refusal names the table operation that its step depends on: starting deletes old
        // points, finishing stores the closed answer.
        QTest::addColumn<bool>("starting");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("start, old points not deleted")
            << true << QStringLiteral("BEFORE DELETE ON answeredtrackpointdata");
        QTest::newRow("finish, closed answer not stored")
            << false << QStringLiteral("BEFORE INSERT ON answeredcomponentdata");
    }

    void aRefusedWriteIsAnsweredAndTheTrackStaysWhole()
    {
        QFETCH(bool, starting);
        QFETCH(QString, refusal);
        TrackRecordingState state(m_storage, m_settings.get());
        const ComponentIdItem key = keyOf(m_first);
        // Stored before the trigger exists. This is the point that must survive both refusals.
        QVERIFY(m_storage->saveAnsweredTrackPoints(key, {{55.1, 37.2, 3.0}}, 1.0f));
        if (!starting)
            state.resumeRecording(key);
        // RAISE(ABORT) in a BEFORE trigger makes the matching statement fail before it changes a
        // row. The trigger is created after all the preparation, so only the call under test meets
        // it.
        QSqlQuery trigger;
        QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'database or "
                                            "disk is full'); END")
                                 .arg(refusal)));

        if (starting)
            QVERIFY(!state.startRecording(key));
        else
            QVERIFY(!state.finishRecording(key));
        // Dropped before the checks, so the refusal does not reach beyond the call under test.
        QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER refuse")));
        // The same end state holds for both rows: the point is still there and nothing is
        // recording. A refused start never began, while a refused finish reports false but has
        // stopped all the same.
        QCOMPARE(m_storage->getAnsweredTrackPoints(key).size(), 1);
        QVERIFY(!state.hasRecording(key));
        QVERIFY(!state.isRecording(5));
    }
};

TELVARION_TEST(TrackRecordingStateTest)
#include "TrackRecordingStateTest.moc"
