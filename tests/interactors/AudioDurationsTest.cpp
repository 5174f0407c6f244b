/*
 * Measures the playing time of recordings, mostly through AudioFilesDuration, which takes a list
 * of paths and reports one map of durations or one error. The recordings are generated once in
 * initTestCase and shared by the tests. Lists given to the same measurer are handled in turn, so
 * some tests submit a second list while the first is still waiting or about to fail. The last test
 * drives the single-file action directly.
 */
#include "EventWait.h"
#include "MediaFiles.h"
#include "TestRegistry.h"

#include "interactors/async/GetAudioDurationAction.h"
#include "interactors/async/GroupAsyncAction.h"
#include "interactors/audio/AudioFilesDuration.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using MediaFiles::writeWav;

/** What one measurement handed back. */
struct Measured
{
    int successes = 0;
    QStringList errors;
    AudioFilesDuration::Durations durations;

    // Both endings are summed, so waiting for 1 also rejects a list that reports twice.
    int calls() const { return successes + errors.size(); }
};

void measure(AudioFilesDuration &measurer, const QStringList &paths, Measured &outcome)
{
    // The callbacks write into outcome by reference, so it has to outlive the measurement. A
    // failure leaves its durations as they were.
    measurer.computeAudioListDurationsMs(
        paths,
        [&outcome](const AudioFilesDuration::Durations &durations) {
            ++outcome.successes;
            outcome.durations = durations;
        },
        [&outcome](const QString &message) { outcome.errors.append(message); });
}

} // namespace

class AudioDurationsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;
    QString m_second;
    QString m_halfSecond;
    QString m_corrupt;

private slots:
    void initTestCase()
    {
        m_second = m_files.filePath(QStringLiteral("second.wav"));
        m_halfSecond = m_files.filePath(QStringLiteral("half.wav"));
        m_corrupt = m_files.filePath(QStringLiteral("corrupt.wav"));
        QVERIFY(writeWav(m_second, 1000));
        QVERIFY(writeWav(m_halfSecond, 500));
        // Four thousand equal bytes carry no WAV header, so the player rejects the file despite
        // its name. The data is flushed when this object closes at the end of the function.
        QFile corrupt(m_corrupt);
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write(QByteArray(4000, '\x5a'));
    }

    void measuresEveryFile()
    {
        AudioFilesDuration measurer;
        Measured outcome;
        // Four entries give two keys: the empty path is skipped and the repeated file appears
        // once.
        measure(measurer, {m_second, QString(), m_halfSecond, m_second}, outcome);
        TRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.errors, QStringList());
        QCOMPARE(outcome.durations.keys(), (QStringList{m_halfSecond, m_second}));
        // The player's figure may differ slightly from the written length; 950 to 1050 ms passes
        // for the one-second file.
        QVERIFY(qAbs(outcome.durations.value(m_second) - 1000) <= 50);
        QVERIFY(qAbs(outcome.durations.value(m_halfSecond) - 500) <= 50);
    }

    void corruptFileStopsTheList()
    {
        AudioFilesDuration measurer;
        Measured outcome;
        measure(measurer, {m_second, m_corrupt, m_halfSecond}, outcome);
        TRY_COMPARE(outcome.calls(), 1);
        // The good file after the corrupt one must not add a second report, so the totals are
        // checked again after a pause.
        QTest::qWait(200);
        QCOMPARE(outcome.successes, 0);
        QCOMPARE(outcome.errors, QStringList{QStringLiteral("Invalid media status")});

        // A failed list does not block the next one.
        Measured next;
        measure(measurer, {m_halfSecond}, next);
        TRY_COMPARE(next.successes, 1);
    }

    void emptyPathsGiveAnEmptyMapAtOnce()
    {
        AudioFilesDuration measurer;
        Measured outcome;
        // Nothing has to be played, so the answer comes inside the call. The same outcome serves
        // both calls, which is why the count runs from 1 to 2.
        measure(measurer, {}, outcome);
        QCOMPARE(outcome.successes, 1);
        measure(measurer, {QString(), QString()}, outcome);
        QCOMPARE(outcome.successes, 2);
        QVERIFY(outcome.durations.isEmpty());
    }

    void aSecondListWaitsForTheFirstAndIsMeasuredNext()
    {
        AudioFilesDuration measurer;
        Measured first;
        measure(measurer, {m_second}, first);
        Measured second;
        measure(measurer, {m_halfSecond}, second);
        // The second list is accepted but has not been answered yet; it is neither refused nor
        // merged into the first.
        QCOMPARE(second.calls(), 0);
        TRY_COMPARE(second.successes, 1);
        // Once the second list is done the first must have been reported already, each with its
        // own file alone.
        QCOMPARE(first.successes, 1);
        QCOMPARE(first.durations.keys(), QStringList{m_second});
        QCOMPARE(second.durations.keys(), QStringList{m_halfSecond});
        QVERIFY(qAbs(second.durations.value(m_halfSecond) - 500) <= 50);
        QCOMPARE(first.errors + second.errors, QStringList());
    }

    void aListWaitingBehindAFailedOneIsStillMeasured()
    {
        AudioFilesDuration measurer;
        Measured broken;
        measure(measurer, {m_corrupt}, broken);
        Measured next;
        // Submitted before the failure of the first list is awaited, so the error itself has to
        // let the waiting list start.
        measure(measurer, {m_second}, next);
        TRY_COMPARE(next.successes, 1);
        QCOMPARE(broken.errors, QStringList{QStringLiteral("Invalid media status")});
        QCOMPARE(next.durations.keys(), QStringList{m_second});
    }

    void deletedActionReportsNothing()
    {
        auto action = std::make_unique<GetAudioDurationAction>(m_second);
        int calls = 0;
        action->execute([&calls] { ++calls; }, [] {}, [&calls](const QString &) { ++calls; });
        // Destroyed right after the start, while the measurement of a one-second file is pending.
        // Success and error share one counter, so either would show.
        action.reset();
        QTest::qWait(500);
        QCOMPARE(calls, 0);
    }
};

TELVARION_TEST(AudioDurationsTest)

#include "AudioDurationsTest.moc"
