#include "EventWait.h"
#include "FakeDBusService.h"
#include "InFlightFixture.h"
#include "MediaFiles.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "RecordingsFixture.h"
#include "RequireWritten.h"
#include "TestRegistry.h"
#include "TestsSourceFolder.h"

#include "api/injunctions/ServerViolationData.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/PageNames.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "interactors/LoginInteractor.h"
#include "interactors/filters/FilterRepository.h"
#include "interactors/filters/FiltersInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "interactors/notifications/NotificationsInteractor.h"
#include "interactors/progress/CameraShots.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "model/content/answers/TrackPoint.h"
#include "network/MultiPartNetworkManager.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/repositories/NotificationRepository.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/account/LatestVersionInfoViewModel.h"
#include "viewmodels/lists/account/LoginViewModel.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>


namespace {

using namespace InFlight;

/** The kinds of work in flight, by the road that hands their file over. */
const QString cameraPhoto = QStringLiteral("a photo from the camera");
const QString cameraVideo = QStringLiteral("a video from the camera");
const QString violationPhoto = QStringLiteral("a violation's photo");
const QString violationVideo = QStringLiteral("a violation's video");
const QString recording = QStringLiteral("a recording");
const QString profilePicture = QStringLiteral("a picture for the profile");

/**
 * Every road by which a camera, the recorder or a picker hands a file over to a page that sends it or attaches it,
 * with the kind of work in flight of the table that drives it. A road found in the sources without a row here fails
 * WorkInFlightTest::everyRoadThatHandsAFileToAPageHasARow.
 */
const QList<QPair<QString, QString>> fileRoads = {
    {QStringLiteral("GalleryComponentViewModel::savePhotoAttachment"), cameraPhoto},
    {QStringLiteral("GalleryComponentViewModel::onGalleryChoosen"), cameraPhoto},
    {QStringLiteral("VideoComponentViewModel::saveVideoAttachment"), cameraVideo},
    {QStringLiteral("VideoComponentViewModel::onGalleryChoosen"), cameraVideo},
    {QStringLiteral("ViolationModel::onAttachmentAdded"), violationPhoto + QStringLiteral(", ") + violationVideo},
    {QStringLiteral("AudioComponentViewModel::setAttacher"), recording},
    {QStringLiteral("CurrentUserModel::savePhotoAttachment"), profilePicture},
    {QStringLiteral("CurrentUserModel::onGalleryChoosen"), profilePicture},
    // Not work in flight: a document the inspector picks stays where it was picked, and the pick comes back at once.
    {QStringLiteral("DocumentComponentViewModel::onDocumentSelected"), QString()},
};

/** An upload's parts as "name: content", the file's by its name and size. */
QStringList partsOf(const TestHttpServer::Request &request)
{
    QStringList parts;
    for (const TestHttpServer::Part &part : request.parts)
        parts << part.name + QStringLiteral(": ")
                     + (part.fileName.isEmpty() ? QString::fromUtf8(part.content)
                                                : part.fileName + QLatin1Char(' ') + QString::number(part.content.size()));
    return parts;
}

bool isUpload(const QString &kind)
{
    return kind == violationPhoto || kind == violationVideo;
}

const QString refusedAtSend = QStringLiteral("401 at a send");

/** A gallery picture both inspectors send to the violation: the phone's own file, the same path for both. */
const QString galleryUpload = QStringLiteral("a gallery picture sent to a violation");

/**
 * What A's upload of the gallery picture meets: the server takes it or refuses it, answering before B sends the same
 * picture, or after B's upload was taken.
 */
const QString takenBeforeB = QStringLiteral("taken before B sends it");
const QString refusedBeforeB = QStringLiteral("refused before B sends it");
const QString takenAfterB = QStringLiteral("taken after B's was taken");
const QString refusedAfterB = QStringLiteral("refused after B's was taken");

/** The rows of WorkInFlightTest::keptWorkStaysItsOwnersWhenTheNextInspectorUsesTheSamePath: kind, A's upload's end. */
const QList<QPair<QString, QString>> samePathRows = {
    {recording, QString()},       {cameraPhoto, QString()},       {cameraVideo, QString()},
    {galleryUpload, takenBeforeB}, {galleryUpload, refusedBeforeB}, {galleryUpload, takenAfterB},
    {galleryUpload, refusedAfterB},
};

/**
 * Every class that keeps work in flight for its inspector, with the kinds of the table above that drive it. A class
 * found keeping work without a row fails WorkInFlightTest::everyRoadThatKeepsWorkHasASamePathRow.
 */
const QList<QPair<QString, QStringList>> keepingRoads = {
    {QStringLiteral("AudioRecordingInteractor"), {recording}},
    {QStringLiteral("CameraShots"), {cameraPhoto, cameraVideo}},
    {QStringLiteral("InjunctionsListInteractor"), {galleryUpload}},
};

const QString audiosPath = QStringLiteral("/api/v1/executions/5/audios");
const QString videosPath = QStringLiteral("/api/v1/executions/5/videos/");

/** The names of the files the execution's uploads carried under the token. */
QStringList mediaSentUnder(const TestHttpServer &server, const QByteArray &token)
{
    QStringList names;
    for (const QString &path : {imagesPath, audiosPath, videosPath}) {
        for (const TestHttpServer::Request &request : server.requests(post, path)) {
            if (request.header("access-token") != token)
                continue;
            for (const TestHttpServer::Part &part : request.parts) {
                if (!part.fileName.isEmpty())
                    names << part.fileName;
            }
        }
    }
    return names;
}

} // namespace

/**
 * Work in flight when a sign-in ends (a camera's shot, a violation's upload, a recording) stays its inspector's: it is
 * attached or sent again at that inspector's next sign-in however it signs in, never attached or sent under
 * another's, and nothing of it is lost.
 */
class WorkInFlightTest : public QObject
{
    Q_OBJECT

private:
    struct Work
    {
        QPointer<QObject> holder;
        QString file;
        int componentId = 0;
        int attachedBefore = 0;
        /** The file the recorder opened when it started: what it writes follows the file wherever its folder goes. */
        std::shared_ptr<QFile> recorderFile;
    };

    /** Starts the kind of work as its page does; what the test needs to finish it later. */
    static Work start(InFlightFixture &f, const QString &kind, const QString &end)
    {
        Work work;
        if (end == refusedAtSend && !isUpload(kind)) {
            // A file the queue sends; its upload meets the refusal of A's token.
            const QString sent = f.mediaFile(31, ComponentType(ComponentType::Photo), QStringLiteral("jpg"));
            writeBytes(sent, MediaFiles::jpegWithExif());
            f.attach(31, ComponentType(ComponentType::Photo), sent);
        }
        if (kind == cameraPhoto || kind == cameraVideo) {
            work.componentId = kind == cameraPhoto ? 31 : 32;
            BaseComponentViewModel *component = f.shownOnPage(work.componentId);
            work.holder = component;
            call(component, "onCameraButtonClick");
            work.file = call(component, kind == cameraPhoto ? "photoPath" : "videoPath").toString();
        } else if (kind == recording) {
            work.componentId = 33;
            BaseComponentViewModel *audio = f.shownOnPage(33);
            call(audio, "startRecordingAudio");
            f.recorders.last()->moveTo(QMediaRecorder::RecordingStatus);
            work.file = f.recorders.last()->location.toLocalFile();
            QDir().mkpath(QFileInfo(work.file).absolutePath());
            work.recorderFile = std::make_shared<QFile>(work.file);
            if (!work.recorderFile->open(QIODevice::ReadWrite))
                QTest::qFail("the recorder's file cannot be made", __FILE__, __LINE__);
        } else if (isUpload(kind)) {
            const bool photo = kind == violationPhoto;
            work.file = f.violationCard.getNewViolationAttachmentPath(photo ? ViolationModel::Photo : ViolationModel::Video);
            writeBytes(work.file, photo ? MediaFiles::jpegWithExif() : QByteArray("A's video of the fix"));
            // The refusal comes with the upload itself, or the server takes the upload and answers only after the
            // sign-in ended.
            if (end == refusedAtSend) {
                f.server().setReply(post, documentsPath, 401, "{}");
            } else {
                TestHttpServer::Reply late;
                late.body = documentReply(QStringLiteral("d-late"), QFileInfo(work.file).fileName());
                late.held = true;
                f.server().setReply(post, documentsPath, late);
            }
            if (photo) {
                call(&f.violationCard, "onAttachmentAdded", {work.file, false, 37.6, 55.7});
            } else {
                // The route walked while the video was shot goes with it.
                f.videoTrack.addPoint(TrackPoint(0, ComponentIdItem(), 55.70001, 37.60001, 1700000000, 0, 5, false));
                f.videoTrack.addPoint(TrackPoint(0, ComponentIdItem(), 55.70123456789, 37.6012345678, 1700000010, 0, 5,
                                                 false));
                call(&f.violationCard, "onAttachmentAdded", {work.file, true});
            }
            // The server holds it before the sign-in ends: a reply held later would miss the release.
            if (!QTest::qWaitFor([&f] { return f.server().requests(post, documentsPath).size() == 1; },
                                 EventWait::limitMs))
                QTest::qFail("the upload did not reach the server", __FILE__, __LINE__);
        }
        if (work.componentId > 0)
            work.attachedBefore = f.storedIds(work.componentId).size();
        return work;
    }

    static void endSignIn(InFlightFixture &f, const QString &kind, const QString &end)
    {
        const bool upload = isUpload(kind);
        if (end == QLatin1String("sign-out")) {
            call(f.currentUser.get(), "logout");
        } else if (end == QLatin1String("401 at a position")) {
            f.server().setReply(post, RecordingsFixture::dailyTrackPath, 401, "{}");
            f.fix(55.2);
        } else if (!upload) {
            f.server().setReply(post, imagesPath, 401, "{}");
            f.uploadRequests();
        }
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        QTest::qWait(200);
        if (upload)
            TRY_COMPARE(f.injunctions.keptUploads().size(), 1);
    }

    /**
     * The camera or the recorder hands its file back, to whom it was given; the server answers an upload it took
     * before the sign-in ended.
     */
    static void handBack(InFlightFixture &f, const QString &kind, const QString &end, Work &work)
    {
        if (isUpload(kind)) {
            if (end == refusedAtSend)
                return;
            f.server().releaseHeld();
            // The answer reaches the use case whoever is signed in by then.
            TRY_VERIFY(f.uploadAnswered());
        } else if (kind == cameraPhoto || kind == cameraVideo) {
            // The camera page still holds the component it was opened from.
            QVERIFY2(work.holder, "the component the camera was opened from is gone");
            QVERIFY(writeBytes(work.file, kind == cameraPhoto ? MediaFiles::jpegWithExif() : QByteArray("A's video")));
            call(work.holder, kind == cameraPhoto ? "savePhotoAttachment" : "saveVideoAttachment", {work.file});
        } else if (kind == recording) {
            FakeAudioRecorder *recorder = f.recorders.last();
            QCOMPARE(recorder->stops, 1);
            QTemporaryDir scratch;
            const QString wav = scratch.filePath(QStringLiteral("recorded.wav"));
            QVERIFY(MediaFiles::writeWav(wav, 20000));
            QFile recorded(wav);
            QVERIFY(recorded.open(QIODevice::ReadOnly));
            QVERIFY(work.recorderFile->write(recorded.readAll()) > 0);
            work.recorderFile->close();
            recorder->moveTo(QMediaRecorder::LoadedStatus);
        }
        QTest::qWait(50);
    }

    /**
     * Whether the work is attached to A's answer, or taken by the server once: sent again under A's token after a
     * refusal, never again after the server took it.
     */
    static bool landed(InFlightFixture &f, const QString &kind, const QString &end, const Work &work,
                       const QByteArray &token)
    {
        if (isUpload(kind)) {
            const int sent = f.server().requests(post, documentsPath).size();
            const bool refused = end == refusedAtSend;
            return sent == (refused ? 2 : 1) && f.documentsSentUnder(token) == (refused ? 1 : 0)
                && f.injunctions.keptUploads().isEmpty();
        }
        return f.storedIds(work.componentId).size() == work.attachedBefore + 1;
    }

    /** The ends of a sign-in × when the file comes back × who signs in next, for one kind of work. */
    static void rows(const QString &kind)
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("handedBackSignedOut");
        QTest::addColumn<QString>("next");
        const QStringList ends{refusedAtSend, QStringLiteral("401 at a position"), QStringLiteral("sign-out")};
        const QStringList nexts{QStringLiteral("A by id and e-mail"), QStringLiteral("A by e-mail only"),
                                QStringLiteral("A by id only"), QStringLiteral("B, then A")};
        for (const QString &end : ends) {
            // An upload refused at its send has no answer still to come.
            const bool comesLate = !isUpload(kind) || end != refusedAtSend;
            for (const bool signedOut : comesLate ? QList<bool>{true, false} : QList<bool>{true}) {
                for (const QString &next : nexts) {
                    QString name = end;
                    if (comesLate && isUpload(kind))
                        name += signedOut ? QStringLiteral(", answered signed out")
                                          : QStringLiteral(", answered after the sign-in");
                    else if (comesLate)
                        name += signedOut ? QStringLiteral(", handed back signed out")
                                          : QStringLiteral(", handed back after the sign-in");
                    QTest::newRow(qPrintable(name + QStringLiteral(", then ") + next)) << end << signedOut << next;
                }
            }
        }
    }

    /** The profile of the inspector signed in, shown on its page as the page asks for it. */
    static bool showProfile(InFlightFixture &f)
    {
        QSignalSpy pushed(&f.router, &GlobalRouter::push);
        call(f.currentUser.get(), "userProfileFromServer");
        return QTest::qWaitFor([&pushed] {
            for (const QList<QVariant> &page : pushed) {
                if (page.first().toString() == PageNames::Profile)
                    return true;
            }
            return false;
        }, EventWait::limitMs);
    }

    /** One row of the table for the kind: the work lands at A's next sign-in only, whoever signed in between. */
    static void takenUpAtItsInspectorsNextSignInOnly(const QString &kind)
    {
        QFETCH(QString, end);
        QFETCH(bool, handedBackSignedOut);
        QFETCH(QString, next);
        InFlightFixture f;
        Work work = start(f, kind, end);
        if (QTest::currentTestFailed())
            return;
        endSignIn(f, kind, end);
        if (QTest::currentTestFailed())
            return;
        // Work in flight is no value lost: nothing blames the disk for it.
        QVERIFY2(f.messages.filter(QStringLiteral("ни оставить")).isEmpty(), qPrintable(f.messages.join("; ")));
        if (handedBackSignedOut) {
            handBack(f, kind, end, work);
            // A recording handed back signed out is measured before it is attached: the next sign-in waits until
            // it is, as the row says, or a busy machine would have it end under that sign-in.
            if (kind == recording)
                TRY_COMPARE(f.keptEntries(), 0);
        }
        f.server().setReply(post, documentsPath, 200, documentReply(QStringLiteral("d1"), QStringLiteral("f")));
        f.server().setReply(post, RecordingsFixture::dailyTrackPath, 200, "{}");

        QByteArray tokenOfA;
        if (next == QLatin1String("B, then A")) {
            const QByteArray tokenOfB = f.signInAs({4, true, true});
            QVERIFY(!tokenOfB.isEmpty());
            if (!handedBackSignedOut)
                handBack(f, kind, end, work);
            QTest::qWait(300);
            // Nothing of A's reaches B: not in B's storage, not sent, not told, no file of it among B's media; the
            // file and its entry wait for A with A's data set aside.
            if (work.componentId > 0)
                QCOMPARE(f.attachedNow(work.componentId), 0);
            QCOMPARE(f.documentsSentUnder(tokenOfB), 0);
            QVERIFY2(f.toldOfKeptWork().isEmpty(), qPrintable(f.messages.join("; ")));
            QVERIFY2(!QFileInfo::exists(work.file), "A's file lies among B's media");
            const bool attachedSignedOut = kind == recording && handedBackSignedOut;
            TRY_COMPARE(f.keptEntries(), attachedSignedOut ? 0 : 1);
            call(f.currentUser.get(), "logout");
            TRY_VERIFY(!f.settings()->hasAuthHeaders());
            tokenOfA = f.signInAs({3, true, true});
        } else {
            const Inspector inspectorA{3, next != QLatin1String("A by e-mail only"), next != QLatin1String("A by id only")};
            tokenOfA = f.signInAs(inspectorA);
            if (!handedBackSignedOut)
                handBack(f, kind, end, work);
        }
        QVERIFY(!tokenOfA.isEmpty());
        QCOMPARE(f.settings()->shelfKey(), QStringLiteral("3"));

        // A's work lands where it belongs, once, and nothing stays kept.
        TRY_VERIFY(landed(f, kind, end, work, tokenOfA));
        QTest::qWait(200);
        QVERIFY(landed(f, kind, end, work, tokenOfA));
        TRY_COMPARE(f.keptEntries(), 0);
        QVERIFY(QFileInfo(work.file).isFile());
        if (isUpload(kind)) {
            // A is told once what became of it: sent again, or taken by the server before.
            const QString told = end == refusedAtSend ? QStringLiteral("отправлен.") : QStringLiteral("принят сервером");
            QVERIFY2(f.messages.filter(told).size() == 1, qPrintable(f.messages.join("; ")));
            QVERIFY2(f.toldOfKeptWork().size() == 1, qPrintable(f.messages.join("; ")));
            // What went again is what went first: the file, its description, and the photo's place or the video's
            // route, every digit of it.
            const QList<TestHttpServer::Request> sent = f.server().requests(post, documentsPath);
            QCOMPARE(partsOf(sent.last()), partsOf(sent.first()));
            QCOMPARE(sent.last().parts.size(), 4);
            if (kind == violationVideo)
                QVERIFY2(partsOf(sent.last()).join(' ').contains(QStringLiteral("37.6012345678")),
                         qPrintable(partsOf(sent.last()).join(' ')));
        }
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aPhotoFromTheCamera_data() { rows(cameraPhoto); }
    void aPhotoFromTheCamera() { takenUpAtItsInspectorsNextSignInOnly(cameraPhoto); }
    void aVideoFromTheCamera_data() { rows(cameraVideo); }
    void aVideoFromTheCamera() { takenUpAtItsInspectorsNextSignInOnly(cameraVideo); }
    void aViolationsPhoto_data() { rows(violationPhoto); }
    void aViolationsPhoto() { takenUpAtItsInspectorsNextSignInOnly(violationPhoto); }
    void aViolationsVideo_data() { rows(violationVideo); }
    void aViolationsVideo() { takenUpAtItsInspectorsNextSignInOnly(violationVideo); }
    void aRecording_data() { rows(recording); }
    void aRecording() { takenUpAtItsInspectorsNextSignInOnly(recording); }

    void aRecordingMeasuredAcrossAnotherInspectorsSignIn_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("bHoldsTheExecution");
        for (const char *closed : {"at once", "20 ms", "100 ms"}) {
            for (const bool whole : {true, false}) {
                for (const bool holds : {false, true}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 closed %3 before B's sign-in%4")
                                                 .arg(whole ? "a whole" : "an unreadable")
                                                 .arg("recording")
                                                 .arg(QString::fromLatin1(closed))
                                                 .arg(holds ? ", B's data holding execution 5" : "")))
                        << QString::fromLatin1(closed) << whole << holds;
                }
            }
        }
    }

    /**
     * A's recording stops with A's sign-out and its file is closed signed out; its length is reported after B's
     * sign-in put B's data in place ("at once"), while B's sign-in is asked ("20 ms"), or before B asks ("100 ms").
     * Whichever comes first, B hears nothing of it, and nothing of it lands in B's data, even where B's data holds
     * the same execution and component, nor goes under B's token; A's next sign-in finds it attached, and sends it
     * under A's token, or tells A why it could not be (told at once while A's data was still in place).
     */
    void aRecordingMeasuredAcrossAnotherInspectorsSignIn()
    {
        QFETCH(QString, closed);
        QFETCH(bool, whole);
        QFETCH(bool, bHoldsTheExecution);
        InFlightFixture f;
        const QString audiosPath = QStringLiteral("/api/v1/executions/5/audios");
        f.server().setReply(post, audiosPath, 200, R"({"id":555,"url":"https:\/\/files.example\/555.wav"})");
        BaseComponentViewModel *audio = f.shownOnPage(33);
        QVERIFY(audio);
        call(audio, "startRecordingAudio");
        FakeAudioRecorder *recorder = f.recorders.last();
        recorder->moveTo(QMediaRecorder::RecordingStatus);
        const QString file = recorder->location.toLocalFile();
        const QString fileName = QFileInfo(file).fileName();
        QVERIFY(!fileName.isEmpty());

        // The length of the file closed signed out is held until the row lets it go.
        f.durations.holding = true;
        call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        QCOMPARE(recorder->stops, 1);
        QVERIFY(whole ? MediaFiles::writeWav(file, 20000) : writeBytes(file, QByteArray("no sound of A's, but bytes")));
        recorder->moveTo(QMediaRecorder::LoadedStatus);
        TRY_COMPARE(f.durations.held(), 1);

        QByteArray tokenOfB;
        if (closed == QLatin1String("100 ms")) {
            f.durations.release();
            TRY_VERIFY(!f.audio.isUnsettled(file));
            tokenOfB = f.signInAs({4, true, true});
        } else if (closed == QLatin1String("20 ms")) {
            bool ended = false;
            tokenOfB = f.signInAs({4, true, true}, [&f, &file, &ended] {
                f.durations.release();
                ended = QTest::qWaitFor([&f, &file] { return !f.audio.isUnsettled(file); }, EventWait::limitMs);
            });
            QVERIFY(ended);
        } else {
            tokenOfB = f.signInAs({4, true, true});
        }
        QVERIFY(!tokenOfB.isEmpty());
        QCOMPARE(f.settings()->shelfKey(), QStringLiteral("4"));
        const int signedInB = f.messages.size();
        if (bHoldsTheExecution) {
            // B's own list holds execution 5 too, with a recording of B's own in component 33 that the server has.
            f.openTask(QStringLiteral("my"), AttachmentFixture::files());
            const QString own = QFileInfo(f.mediaFile(33, ComponentType(ComponentType::Audio), QStringLiteral("wav")))
                                    .dir()
                                    .filePath(QStringLiteral("recorded_by_b.wav"));
            QVERIFY(MediaFiles::writeWav(own, 5000));
            QVERIFY(f.attach(33, ComponentType(ComponentType::Audio), own, QStringLiteral("https://files.example/b"),
                             true) > 0);
        }
        const QList<int> answerOfB = bHoldsTheExecution ? f.storedIds(33) : QList<int>();
        const QList<AttachmentItem> rowsOfB = f.storage()->getFileAttachments(5);
        if (closed == QLatin1String("at once"))
            f.durations.release();
        TRY_VERIFY(!f.audio.isUnsettled(file));
        // Waits only to see that nothing more comes.
        QTest::qWait(200);

        // B hears nothing of it, stores nothing of it, holds no file of it, and sends nothing of it.
        const QStringList toldSinceA = f.messages.mid(signedInB);
        QVERIFY2(toldSinceA.filter(QStringLiteral("удиозапис")).isEmpty(), qPrintable(toldSinceA.join("; ")));
        QVERIFY2(toldSinceA.filter(fileName).isEmpty(), qPrintable(toldSinceA.join("; ")));
        QVERIFY2(f.parts.errors().filter(QStringLiteral("удиозапис")).isEmpty(), qPrintable(f.parts.errors().join("; ")));
        QCOMPARE(f.attachedNow(33), answerOfB.size());
        if (bHoldsTheExecution)
            QCOMPARE(f.storedIds(33), answerOfB);
        QCOMPARE(f.storage()->getFileAttachments(5), rowsOfB);
        QVERIFY2(!QFileInfo::exists(file), "A's file lies among B's media");
        // Attached, or refused with words, while A's data was in place; else kept for A.
        QCOMPARE(f.keptEntries(), closed == QLatin1String("at once") ? 1 : 0);
        if (bHoldsTheExecution)
            QCOMPARE(f.uploadRequests(), 0);
        for (const TestHttpServer::Request &request : f.server().requests(post, audiosPath))
            QVERIFY(request.header("access-token") != tokenOfB);

        // A's next sign-in: the recording is in A's answer and goes under A's token, or A alone is told why not.
        call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        const int signedInAgain = f.messages.size();
        const QByteArray tokenOfA = f.signInAs({3, true, true});
        QVERIFY(!tokenOfA.isEmpty());
        TRY_COMPARE(f.keptEntries(), 0);
        TRY_VERIFY(!f.audio.isUnsettled(file));
        QTest::qWait(200);
        const QStringList toldA = f.messages.mid(signedInAgain);
        QCOMPARE(toldA.filter(QStringLiteral("удиозапис")).size(), !whole && closed == QLatin1String("at once") ? 1 : 0);
        QCOMPARE(f.attachedNow(33), whole ? 1 : 0);
        const QList<AttachmentItem> rowsOfA = f.storage()->getFileAttachments(5);
        QCOMPARE(rowsOfA.size(), whole ? 1 : 0);
        if (whole) {
            QCOMPARE(rowsOfA.first().fileUrl, file);
            QVERIFY(QFileInfo(file).size() > 0);
        }
        QCOMPARE(f.uploadRequests(), whole ? 1 : 0);
        const QList<TestHttpServer::Request> sent = f.server().requests(post, audiosPath);
        QCOMPARE(sent.size(), whole ? 1 : 0);
        if (whole) {
            QCOMPARE(sent.first().header("access-token"), tokenOfA);
            QVERIFY2(partsOf(sent.first()).join(' ').contains(fileName), qPrintable(partsOf(sent.first()).join(' ')));
        }
    }

    void aPictureForTheProfile_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("handedBackSignedOut");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("camera");
        for (const QString &end : {refusedAtSend, QStringLiteral("401 at a position"), QStringLiteral("sign-out")}) {
            for (const bool signedOut : {true, false}) {
                for (const QString &next : {QStringLiteral("A again"), QStringLiteral("B")}) {
                    for (const bool camera : {true, false}) {
                        QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3, %4")
                                                     .arg(end, camera ? QStringLiteral("shot") : QStringLiteral("picked"),
                                                          signedOut ? QStringLiteral("signed out")
                                                                    : QStringLiteral("after the sign-in"),
                                                          QStringLiteral("then ") + next)))
                            << end << signedOut << next << camera;
                    }
                }
            }
        }
    }

    /**
     * A picture the profile page asked for (the camera's shot or the gallery's pick) that comes after the sign-in it
     * was asked under ended never becomes the avatar of whoever is signed in then, even with that inspector's profile
     * shown and saved: it is told, and the camera's own file does not stay.
     */
    void aPictureForTheProfile()
    {
        QFETCH(QString, end);
        QFETCH(bool, handedBackSignedOut);
        QFETCH(QString, next);
        QFETCH(bool, camera);
        InFlightFixture f;
        QTemporaryDir gallery;
        QVERIFY(showProfile(f));
        start(f, profilePicture, end);
        QString picture = gallery.filePath(QStringLiteral("picked.jpg"));
        if (camera) {
            call(f.currentUser.get(), "onCameraButtonClick");
            picture = f.currentUser->property("userAvatar").toString();
        }
        QVERIFY(!picture.isEmpty());
        endSignIn(f, profilePicture, end);
        if (QTest::currentTestFailed())
            return;
        const auto handPictureBack = [&f, &picture, camera] {
            QVERIFY(writeBytes(picture, MediaFiles::jpegWithExif()));
            call(f.currentUser.get(), camera ? "savePhotoAttachment" : "onGalleryChoosen", {picture});
        };
        if (handedBackSignedOut)
            handPictureBack();
        const int id = next == QLatin1String("B") ? 4 : 3;
        QVERIFY(!f.signInAs({id, true, true}).isEmpty());
        // The gallery is over the program while it is open: its pick comes before the next profile is shown. The
        // camera writes its file after it closed, and hands it back to the page as it stands then.
        if (!handedBackSignedOut && !camera)
            handPictureBack();
        QVERIFY(showProfile(f));
        if (!handedBackSignedOut && camera)
            handPictureBack();

        // The inspector signed in saves the profile shown: no picture goes with it.
        QVERIFY(f.currentUser->property("userAvatar").toString() != picture);
        f.server().setReply(QStringLiteral("PUT"), profilePath, 200,
                            QStringLiteral(R"({"id":%1,"first_name":"Иван","last_name":"Петров"})").arg(id).toUtf8());
        call(f.currentUser.get(), "updateProfile");
        TRY_COMPARE(f.server().requests(QStringLiteral("PUT"), profilePath).size(), 1);
        const TestHttpServer::Request put = f.server().requests(QStringLiteral("PUT"), profilePath).first();
        for (const TestHttpServer::Part &part : put.parts)
            QVERIFY2(part.fileName.isEmpty(), qPrintable(part.name + QStringLiteral(" carries ") + part.fileName));
        QVERIFY2(f.messages.filter(QStringLiteral("Фото профиля не изменено")).size() == 1,
                 qPrintable(f.messages.join("; ")));
        // The shot was the program's own and stays nowhere; the gallery's picture is the phone's and stays.
        QCOMPARE(QFileInfo::exists(picture), !camera);
    }

    void aViolationsUploadAloneAcrossAnotherInspectorsSignIn_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("answered");
        QTest::newRow("sign-out, taken, answered signed out") << QStringLiteral("sign-out") << QStringLiteral("signed out");
        QTest::newRow("sign-out, taken, answered under B") << QStringLiteral("sign-out") << QStringLiteral("under B");
        QTest::newRow("401 at the upload") << refusedAtSend << QString();
    }

    /**
     * A's violation file on its way is all A leaves unsent: A's sign-out says it is kept and only what A's next
     * sign-in does with it; B is neither told of it nor sends it, B's sign-out does not speak of it, and A is told
     * once what became of it, the server holding the file once.
     */
    void aViolationsUploadAloneAcrossAnotherInspectorsSignIn()
    {
        QFETCH(QString, end);
        QFETCH(QString, answered);
        InFlightFixture f;
        // The fixture's own stored execution is counted apart; the file adds only its own words.
        const UnsentWork other = AccountDataShelf::unsentWork();
        const QString file = f.violationCard.getNewViolationAttachmentPath(ViolationModel::Photo);
        QVERIFY(writeBytes(file, MediaFiles::jpegWithExif()));
        if (end == refusedAtSend) {
            f.server().setReply(post, documentsPath, 401, "{}");
        } else {
            TestHttpServer::Reply late;
            late.body = documentReply(QStringLiteral("d-late"), QFileInfo(file).fileName());
            late.held = true;
            f.server().setReply(post, documentsPath, late);
        }
        const int beforeA = f.messages.size();
        call(&f.violationCard, "onAttachmentAdded", {file, false, 37.6, 55.7});
        TRY_COMPARE(f.server().requests(post, documentsPath).size(), 1);
        if (end != refusedAtSend)
            call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        QTest::qWait(200);
        TRY_COMPARE(f.injunctions.keptUploads().size(), 1);

        // A's sign-out names the file kept, and promises nothing of a queue or of executions.
        const QStringList toldA = f.messages.mid(beforeA);
        QVERIFY2(toldA.filter(CurrentUserModel::keptUploadsText(1)).size() == 1, qPrintable(toldA.join("; ")));
        QVERIFY2(toldA.filter(QStringLiteral("Отправятся сами")).isEmpty() || other.executions > 0,
                 qPrintable(toldA.join("; ")));
        QCOMPARE(toldA.filter(QStringLiteral("Не отправлено заданий")).size(), other.executions > 0 ? 1 : 0);
        f.server().setReply(post, documentsPath, 200, documentReply(QStringLiteral("d1"), QStringLiteral("f")));
        if (answered == QLatin1String("signed out")) {
            f.server().releaseHeld();
            TRY_VERIFY(f.uploadAnswered());
        }

        const QByteArray tokenOfB = f.signInAs({4, true, true});
        QVERIFY(!tokenOfB.isEmpty());
        if (answered == QLatin1String("under B")) {
            f.server().releaseHeld();
            TRY_VERIFY(f.uploadAnswered());
        }
        QTest::qWait(300);
        // Nothing of A's reaches B: not sent under B's token, not told, its file not among B's media.
        QCOMPARE(f.documentsSentUnder(tokenOfB), 0);
        QVERIFY2(f.toldOfKeptWork().isEmpty(), qPrintable(f.messages.join("; ")));
        QVERIFY2(!QFileInfo::exists(file), "A's file lies among B's media");
        // The upload's end under a sign-in that ended is A's to hear of, at A's next sign-in: the page shows it to
        // nobody.
        QVERIFY2(f.messages.mid(beforeA).filter(SignInSession::changedText()).isEmpty(),
                 qPrintable(f.messages.mid(beforeA).join("; ")));
        QCOMPARE(f.keptEntries(), 1);
        const int beforeB = f.messages.size();
        call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        const QStringList toldB = f.messages.mid(beforeB);
        QVERIFY2(toldB.filter(QStringLiteral("Подтверждающих материалов")).isEmpty(), qPrintable(toldB.join("; ")));

        // A is told once what became of it; the server holds it once, sent again under A's token after a refusal.
        const QByteArray tokenOfA = f.signInAs({3, true, true});
        QVERIFY(!tokenOfA.isEmpty());
        const bool refused = end == refusedAtSend;
        TRY_VERIFY(f.keptEntries() == 0);
        QTest::qWait(200);
        QCOMPARE(f.server().requests(post, documentsPath).size(), refused ? 2 : 1);
        QCOMPARE(f.documentsSentUnder(tokenOfA), refused ? 1 : 0);
        const QString told = refused ? QStringLiteral("отправлен.") : QStringLiteral("принят сервером");
        QVERIFY2(f.messages.filter(told).size() == 1, qPrintable(f.messages.join("; ")));
        QVERIFY(QFileInfo(file).isFile());
        // Nothing is kept now, and A's next sign-out says so by saying nothing of it.
        const int again = f.messages.size();
        call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        QVERIFY2(f.messages.mid(again).filter(QStringLiteral("Подтверждающих материалов")).isEmpty(),
                 qPrintable(f.messages.mid(again).join("; ")));
    }

    void keptWorkStaysItsOwnersWhenTheNextInspectorUsesTheSamePath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answered");
        for (const auto &row : samePathRows)
            QTest::newRow(qPrintable(row.second.isEmpty() ? row.first : row.first + QStringLiteral(", ") + row.second))
                << row.first << row.second;
    }

    /**
     * A's work kept across B's sign-in (a recording closed and measured after it, a camera's shot kept across a
     * refused token, a gallery picture's upload unanswered at the sign-out) while B works on the same task's same
     * field, or sends the same picture: B's work never takes the path A's kept work names, or replaces A's entry;
     * B is told nothing of A's, B's answer holds B's file with nothing of A's, and nothing of A's goes under B's
     * token. At A's next sign-in A's work is back in A's answer, goes once under A's token, and A alone is told.
     */
    void keptWorkStaysItsOwnersWhenTheNextInspectorUsesTheSamePath()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answered);
        InFlightFixture f;
        const QString accountA = QStringLiteral("3");
        const QString accountB = QStringLiteral("4");
        const bool upload = kind == galleryUpload;
        const int componentId = kind == recording ? 33 : kind == cameraVideo ? 32 : 31;
        const QByteArray uploadedReply = R"({"id":555,"url":"https:\/\/files.example\/555"})";
        for (const QString &path : {imagesPath, audiosPath, videosPath})
            f.server().setReply(post, path, 200, uploadedReply);
        QTemporaryDir gallery;

        // A's work, kept for A as its sign-in ends.
        QString fileA;
        if (kind == recording) {
            BaseComponentViewModel *audio = f.shownOnPage(33);
            QVERIFY(audio);
            call(audio, "startRecordingAudio");
            FakeAudioRecorder *recorder = f.recorders.last();
            recorder->moveTo(QMediaRecorder::RecordingStatus);
            fileA = recorder->location.toLocalFile();
            // Closed signed out, and measured only once B records.
            f.durations.holding = true;
            call(f.currentUser.get(), "logout");
            TRY_VERIFY(!f.settings()->hasAuthHeaders());
            QVERIFY(MediaFiles::writeWav(fileA, 20000));
            recorder->moveTo(QMediaRecorder::LoadedStatus);
            TRY_COMPARE(f.durations.held(), 1);
        } else if (upload) {
            fileA = gallery.filePath(QStringLiteral("IMG_0001.jpg"));
            QVERIFY(writeBytes(fileA, MediaFiles::jpegWithExif()));
            TestHttpServer::Reply late;
            const bool taken = answered == takenBeforeB || answered == takenAfterB;
            late.status = taken ? 200 : 500;
            late.body = taken ? documentReply(QStringLiteral("d-A"), QStringLiteral("IMG_0001.jpg"))
                              : QByteArray(R"({"message":"Сервер недоступен"})");
            late.held = true;
            f.server().setReply(post, documentsPath, late);
            call(&f.violationCard, "onAttachmentAdded", {fileA, false, 37.6, 55.7});
            TRY_COMPARE(f.server().requests(post, documentsPath).size(), 1);
            call(f.currentUser.get(), "logout");
            TRY_VERIFY(!f.settings()->hasAuthHeaders());
        } else {
            BaseComponentViewModel *camera = f.shownOnPage(componentId);
            QVERIFY(camera);
            call(camera, "onCameraButtonClick");
            fileA = call(camera, kind == cameraPhoto ? "photoPath" : "videoPath").toString();
            // A's token is refused while the camera is open; the shot comes back signed out.
            f.server().setReply(post, RecordingsFixture::dailyTrackPath, 401, "{}");
            f.fix(55.2);
            TRY_VERIFY(!f.settings()->hasAuthHeaders());
            QVERIFY(camera);
            QVERIFY(writeBytes(fileA, kind == cameraPhoto ? MediaFiles::jpegWithExif() : QByteArray("A's video")));
            call(camera, kind == cameraPhoto ? "savePhotoAttachment" : "saveVideoAttachment", {fileA});
            f.server().setReply(post, RecordingsFixture::dailyTrackPath, 200, "{}");
        }
        QVERIFY(!fileA.isEmpty());
        TRY_COMPARE(f.keptFor(accountA).size(), 1);

        // A's upload answered after its sign-in ended, before B sends the same picture.
        const auto answerA = [&f, &answered, &accountA] {
            std::unique_ptr<MessageCatcher> log;
            const bool refused = answered == refusedBeforeB || answered == refusedAfterB;
            if (refused)
                log = std::make_unique<MessageCatcher>();
            f.server().releaseHeld();
            if (refused)
                return QTest::qWaitFor([&log] { return log->contains(QStringLiteral("it is kept for its owner")); },
                                       EventWait::limitMs);
            return QTest::qWaitFor(
                [&f, &accountA] {
                    const QList<AudioRecordingEntry> kept = f.keptFor(accountA);
                    return kept.isEmpty() || !kept.first().deliveredDocumentId.isEmpty();
                },
                EventWait::limitMs);
        };

        // B signs in, and works on the same field of the same task, handed over, or sends the same picture.
        const QByteArray tokenOfB = f.signInAs({4, true, true});
        QVERIFY(!tokenOfB.isEmpty());
        const int signedInB = f.messages.size();
        QString fileB;
        if (upload) {
            if (answered == takenBeforeB || answered == refusedBeforeB)
                QVERIFY(answerA());
            f.server().setReply(post, documentsPath, 200, documentReply(QStringLiteral("d-B"), QStringLiteral("IMG_0001.jpg")));
            f.showViolation();
            fileB = fileA;
            call(&f.violationCard, "onAttachmentAdded", {fileB, false, 37.7, 55.8});
            TRY_COMPARE(f.documentsSentUnder(tokenOfB), 1);
            TRY_VERIFY(f.keptFor(accountB).isEmpty());
            if (answered == takenAfterB || answered == refusedAfterB)
                QVERIFY(answerA());
        } else {
            f.openTask(QStringLiteral("my"), AttachmentFixture::files());
            f.context.setPosition(0, 0);
            f.page.reloadAll();
            BaseComponentViewModel *component = f.shownOnPage(componentId);
            QVERIFY(component);
            if (kind == recording) {
                call(component, "startRecordingAudio");
                FakeAudioRecorder *recorder = f.recorders.last();
                recorder->moveTo(QMediaRecorder::RecordingStatus);
                fileB = recorder->location.toLocalFile();
                // A's length is reported while B records.
                f.durations.release();
                call(component, "stopRecordingAudioAndSave");
                QVERIFY(MediaFiles::writeWav(fileB, 5000));
                recorder->moveTo(QMediaRecorder::LoadedStatus);
                TRY_VERIFY(!f.audio.isUnsettled(fileB));
            } else {
                call(component, "onCameraButtonClick");
                fileB = call(component, kind == cameraPhoto ? "photoPath" : "videoPath").toString();
                QVERIFY(writeBytes(fileB, kind == cameraPhoto ? MediaFiles::jpegWithExif() : QByteArray("B's video")));
                call(component, kind == cameraPhoto ? "savePhotoAttachment" : "saveVideoAttachment", {fileB});
            }
            TRY_COMPARE(f.attachedNow(componentId), 1);
            // A's kept work named the path first: B's file has one of its own.
            QVERIFY2(fileB != fileA, qPrintable(fileB));
        }
        // Waits only to see that nothing more comes.
        QTest::qWait(200);

        // B's work is B's alone: B's answer holds B's file, B hears nothing of A's, and nothing of A's goes under
        // B's token; A's entry waits for A.
        const QStringList toldB = f.messages.mid(signedInB);
        QVERIFY2(toldB.filter(QStringLiteral("прошлого входа")).isEmpty(), qPrintable(toldB.join("; ")));
        QVERIFY2(toldB.filter(QStringLiteral("удиозапис")).isEmpty(), qPrintable(toldB.join("; ")));
        QCOMPARE(f.keptFor(accountA).size(), 1);
        QVERIFY(f.keptFor(accountB).isEmpty());
        if (upload) {
            QCOMPARE(f.documentsSentUnder(tokenOfB), 1);
        } else {
            const QList<AttachmentItem> rowsOfB = f.storage()->getFileAttachments(5);
            QCOMPARE(rowsOfB.size(), 1);
            QCOMPARE(rowsOfB.first().fileUrl, fileB);
            QVERIFY2(!QFileInfo::exists(fileA), "A's file lies among B's media");
            QCOMPARE(f.uploadRequests(), 1);
            QCOMPARE(mediaSentUnder(f.server(), tokenOfB), QStringList{QFileInfo(fileB).fileName()});
        }

        // A's next sign-in: A's work is back in A's answer, goes once under A's token, and A alone is told.
        f.server().setReply(post, documentsPath, 200, documentReply(QStringLiteral("d-A2"), QStringLiteral("IMG_0001.jpg")));
        call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        const int signedInAgain = f.messages.size();
        const QByteArray tokenOfA = f.signInAs({3, true, true});
        QVERIFY(!tokenOfA.isEmpty());
        TRY_VERIFY(f.keptFor(accountA).isEmpty());
        QTest::qWait(200);
        const QStringList toldA = f.messages.mid(signedInAgain);
        QVERIFY(QFileInfo(fileA).isFile());
        if (upload) {
            const bool refused = answered == refusedBeforeB || answered == refusedAfterB;
            QCOMPARE(f.server().requests(post, documentsPath).size(), refused ? 3 : 2);
            QCOMPARE(f.documentsSentUnder(tokenOfA), refused ? 1 : 0);
            QCOMPARE(f.documentsSentUnder(tokenOfB), 1);
            const QString told = refused ? QStringLiteral("отправлен.") : QStringLiteral("принят сервером");
            QVERIFY2(toldA.filter(told).size() == 1, qPrintable(toldA.join("; ")));
            QVERIFY2(toldA.filter(QStringLiteral("прошлого входа")).size() == 1, qPrintable(toldA.join("; ")));
        } else {
            TRY_COMPARE(f.attachedNow(componentId), 1);
            const QList<AttachmentItem> rowsOfA = f.storage()->getFileAttachments(5);
            QCOMPARE(rowsOfA.size(), 1);
            QCOMPARE(rowsOfA.first().fileUrl, fileA);
            QVERIFY2(toldA.filter(QStringLiteral("прошлого входа")).isEmpty(), qPrintable(toldA.join("; ")));
            QVERIFY2(toldA.filter(QStringLiteral("удиозапис")).isEmpty(), qPrintable(toldA.join("; ")));
            QCOMPARE(f.uploadRequests(), 1);
            QCOMPARE(mediaSentUnder(f.server(), tokenOfA), QStringList{QFileInfo(fileA).fileName()});
            QCOMPARE(mediaSentUnder(f.server(), tokenOfB), QStringList{QFileInfo(fileB).fileName()});
        }
        QCOMPARE(f.keptEntries(), 0);
    }

    /** A class that keeps work in flight for its inspector and has no row of the same-path table fails here. */
    void everyRoadThatKeepsWorkHasASamePathRow()
    {
        QStringList found;
        QDirIterator sources(testsSourcePath(QStringLiteral("../src")), {"*.cpp"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const QString source = sources.next();
            // The store itself keeps nothing of its own.
            if (source.contains(QLatin1String("/storage/settings/")))
                continue;
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (QString::fromUtf8(file.readAll()).contains(QLatin1String("addAudioRecording(")))
                found << QFileInfo(source).baseName();
        }
        QSet<QString> kinds;
        for (const auto &row : samePathRows)
            kinds.insert(row.first);
        for (const QString &road : qAsConst(found)) {
            const auto listed = std::find_if(keepingRoads.cbegin(), keepingRoads.cend(),
                                             [&road](const QPair<QString, QStringList> &entry) { return entry.first == road; });
            QVERIFY2(listed != keepingRoads.cend(), qPrintable(road + QStringLiteral(" keeps work and has no row")));
            for (const QString &kind : listed->second)
                QVERIFY2(kinds.contains(kind), qPrintable(road + QStringLiteral(": no row of ") + kind));
        }
        QVERIFY(found.size() >= 3);
    }

    /** A road that hands a file over to a page and has no row of the table above fails here. */
    void aRecordingUnderWayHoldsNoRoadOffItsQuestion_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("a move to the next question") << QStringLiteral("move");
        QTest::newRow("the walk or the Add, which ask the page first") << QStringLiteral("walk");
    }

    /**
     * A recording under way belongs to its component until its file is attached there: the roads off its question
     * store what the fields show and do not stay for the recording, nor say a value was not stored; the recording
     * goes on out of sight, and when it stops its file is attached to its component.
     */
    void aRecordingUnderWayHoldsNoRoadOffItsQuestion()
    {
        QFETCH(QString, road);
        InFlightFixture f;
        f.progressPage.setLeaveStore([&f] { return f.page.storeBeforeLeaving(); });
        Work work = start(f, recording, QStringLiteral("sign-out"));
        QVERIFY(f.page.isRecordingAudioComponentInView());
        if (road == QLatin1String("move")) {
            QVERIFY(f.progressPage.onGoNext() != TaskProgressViewModel::DoNothing);
        } else {
            QVERIFY(f.page.storeBeforeLeaving());
        }
        QVERIFY2(f.messages.filter(QStringLiteral("не сохранен")).isEmpty(), qPrintable(f.messages.join("; ")));
        QVERIFY(f.audio.isRecordingFor(ComponentIdItem(33, 1, 0, 101, 5)));

        bool stopped = false;
        f.audio.stopRecording([&stopped](const QString &) { stopped = true; }, [](const QString &) {});
        handBack(f, recording, QStringLiteral("sign-out"), work);
        TRY_VERIFY(stopped);
        TRY_COMPARE(f.storedIds(33).size(), work.attachedBefore + 1);
    }

    void everyRoadThatHandsAFileToAPageHasARow()
    {
        // Camera and recorder hand-backs, picks and uploads: the QML-callable entries that take a file path, and the
        // recorder's own hand-over to a component.
        const QRegularExpression handsAFile(
            QStringLiteral(R"(Q_INVOKABLE\s+\w+\s+(\w+)\s*\(\s*const QString &(?:file)?[pP]ath\b)"));
        QStringList found;
        QDirIterator headers(testsSourcePath(QStringLiteral("../src/viewmodels")), {"*.h", "*.cpp"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (headers.hasNext()) {
            const QString header = headers.next();
            QFile file(header);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto match = handsAFile.globalMatch(text);
            while (match.hasNext()) {
                const QString method = match.next().captured(1);
                // Opening a file for viewing hands nothing to a page.
                if (method.startsWith(QLatin1String("open")))
                    continue;
                found << QFileInfo(header).baseName() + QStringLiteral("::") + method;
            }
            // The recorder hands its file to the component that gave it an attacher.
            if (header.endsWith(QLatin1String(".cpp")) && text.contains(QLatin1String("->setAttacher(")))
                found << QFileInfo(header).baseName() + QStringLiteral("::setAttacher");
        }
        QSet<QString> rows;
        for (const auto &road : fileRoads)
            rows.insert(road.first);
        for (const QString &road : qAsConst(found))
            QVERIFY2(rows.contains(road), qPrintable(road + QStringLiteral(" hands a file to a page and has no row")));
        QVERIFY(found.size() >= 5);
    }
};

TELVARION_TEST(WorkInFlightTest)

#include "WorkInFlightTest.moc"
