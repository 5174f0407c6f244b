#include "EventWait.h"
#include "RecordingsFixture.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString dailyTrackPath = RecordingsFixture::dailyTrackPath;

bool writeVideo(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

/**
 * Every recording of a check list stops when the sign-in ends (the sign-out, or the server refusing the
 * token): what it took until then stays with A's answer, and no position or sound is taken for A after it,
 * nor after the next inspector's sign-in.
 */
class RecordingsAtSignInEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aRecordingUnderWayStopsAndKeepsWhatItTook_data()
    {
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("end");
        for (const QString &recording : {QStringLiteral("route"), QStringLiteral("audio"), QStringLiteral("video")}) {
            for (const QString &end : {QStringLiteral("sign-out"), QStringLiteral("refused token")})
                QTest::newRow(qPrintable(recording + QStringLiteral(", ") + end)) << recording << end;
        }
    }

    void aRecordingUnderWayStopsAndKeepsWhatItTook()
    {
        QFETCH(QString, recording);
        QFETCH(QString, end);
        RecordingsFixture fixture;
        const ComponentIdItem route = ProgressFixture::key(13);
        BaseComponentViewModel *track = fixture.shownOnPage(13);
        BaseComponentViewModel *audio = fixture.shownOnPage(33);
        BaseComponentViewModel *video = fixture.shownOnPage(32);
        QVERIFY(track && audio && video);
        QString cameraFile;

        if (recording == QLatin1String("route")) {
            call(track, "onResumeTrack");
            QVERIFY(fixture.progressInteractor.isAnyTrackRecording());
        } else if (recording == QLatin1String("video")) {
            // One video shot and kept; the camera is open for the next when the sign-in ends.
            call(video, "onCameraButtonClick");
            const QString shot = call(video, "videoPath").toString();
            QVERIFY(writeVideo(shot, "A's first video"));
            call(video, "saveVideoAttachment", {shot});
            QCOMPARE(fixture.storedIds(32).size(), 1);
            call(video, "onCameraButtonClick");
            cameraFile = call(video, "videoPath").toString();
            QVERIFY(!cameraFile.isEmpty() && cameraFile != shot);
        } else {
            call(audio, "startRecordingAudio");
            fixture.recorders.last()->moveTo(QMediaRecorder::RecordingStatus);
            QVERIFY(fixture.audio.isRecording());
        }
        fixture.fix(55.1);
        if (recording == QLatin1String("route"))
            TRY_COMPARE(RecordingsFixture::storedRoutePoints(), 1);

        if (end == QLatin1String("sign-out")) {
            call(fixture.currentUser.get(), "logout");
        } else {
            // A's next track point meets the server's refusal of A's token.
            fixture.client.transport.server.setReply(QStringLiteral("POST"), dailyTrackPath, 401, "{}");
            fixture.fix(55.2);
            TRY_VERIFY(!fixture.settings()->hasAuthHeaders());
        }
        const int routeOfA = RecordingsFixture::storedRoutePoints();
        QVERIFY(routeOfA >= (recording == QLatin1String("route") ? 1 : 0));

        // Stopped with the sign-in, whatever the end.
        QVERIFY(!fixture.progressInteractor.isAnyTrackRecording());
        QVERIFY(!fixture.trackManager.isSubscribed(route));
        QVERIFY(!fixture.dailyTrack.isEnabled());
        if (recording == QLatin1String("route")) {
            QCOMPARE(track->property("isTrackRecording").toBool(), false);
        } else if (recording == QLatin1String("video")) {
            // The camera hands back what it took after the end: A's answer does not take it.
            QVERIFY(writeVideo(cameraFile, "A's second video"));
            call(video, "saveVideoAttachment", {cameraFile});
            QCOMPARE(fixture.storedIds(32).size(), 1);
        } else {
            FakeAudioRecorder *recorder = fixture.recorders.last();
            QCOMPARE(recorder->stops, 1);
            // The recorder closes its file, and the component attaches it to A's answer.
            QVERIFY(MediaFiles::writeWav(recorder->location.toLocalFile(), 20000));
            recorder->moveTo(QMediaRecorder::LoadedStatus);
            TRY_COMPARE(fixture.storedIds(33).size(), 1);
        }

        // Positions of the signed-out time, then of the next inspector's sign-in, belong to nobody's route.
        // The map shows a position once the route recordings have had it.
        fixture.fix(55.3);
        TRY_COMPARE(fixture.map.latitude(), 55.3);
        fixture.signIn(4, "T1");
        fixture.fix(55.4);
        TRY_COMPARE(fixture.map.latitude(), 55.4);
        QCOMPARE(RecordingsFixture::storedRoutePoints(), routeOfA);
        QVERIFY(!fixture.progressInteractor.isAnyTrackRecording());
        QVERIFY(!fixture.audio.isRecording());
        QCOMPARE(fixture.audioFiles().size(), recording == QLatin1String("audio") ? 1 : 0);
        QCOMPARE(fixture.storedIds(33).size(), recording == QLatin1String("audio") ? 1 : 0);
        QCOMPARE(fixture.storedIds(32).size(), recording == QLatin1String("video") ? 1 : 0);
    }

    void anAudioFileClosedUnderAnotherSignInIsNotAttached_data()
    {
        QTest::addColumn<bool>("anotherSignsInFirst");
        QTest::addColumn<int>("attached");
        QTest::newRow("closed while nobody is signed in") << false << 1;
        QTest::newRow("closed after the next sign-in") << true << 0;
    }

    /**
     * The recorder closes its file a moment after the sign-out asked it to stop: A's answer takes it while
     * nobody has signed in since, never once another sign-in has begun, whose data are another account's.
     */
    void anAudioFileClosedUnderAnotherSignInIsNotAttached()
    {
        QFETCH(bool, anotherSignsInFirst);
        QFETCH(int, attached);
        RecordingsFixture fixture;
        BaseComponentViewModel *audio = fixture.shownOnPage(33);
        QVERIFY(audio);
        call(audio, "startRecordingAudio");
        fixture.recorders.last()->moveTo(QMediaRecorder::RecordingStatus);
        QVERIFY(fixture.audio.isRecording());

        call(fixture.currentUser.get(), "logout");
        FakeAudioRecorder *recorder = fixture.recorders.last();
        QCOMPARE(recorder->stops, 1);
        if (anotherSignsInFirst)
            fixture.signIn(4, "T1");
        QVERIFY(MediaFiles::writeWav(recorder->location.toLocalFile(), 20000));
        recorder->moveTo(QMediaRecorder::LoadedStatus);

        // The component is done with the recording, attached or not, once it offers the next one.
        TRY_COMPARE(audio->property("recordingAudioTrackStatus").toString(), QStringLiteral("Начать аудиозапись"));
        QCOMPARE(fixture.storedIds(33).size(), attached);
    }
};

TELVARION_TEST(RecordingsAtSignInEndTest)

#include "RecordingsAtSignInEndTest.moc"
