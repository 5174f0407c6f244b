#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RecordingsFixture.h"
#include "RequireWritten.h"
#include "TestRegistry.h"
#include "TestsSourceFolder.h"

#include "api/injunctions/ServerViolationData.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "interactors/LoginInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "interactors/progress/CameraShots.h"
#include "network/MultiPartNetworkManager.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

const QString post = QStringLiteral("POST");
const QString signInPath = QStringLiteral("/api/v1/auth/sign_in");
const QString imagesPath = QStringLiteral("/api/v1/executions/5/images");
const QString documentsPath = QStringLiteral("/api/v1/violations/v1/documents");

/** The kinds of work in flight, by the road that hands their file over. */
const QString cameraPhoto = QStringLiteral("a photo from the camera");
const QString cameraVideo = QStringLiteral("a video from the camera");
const QString violationPhoto = QStringLiteral("a violation's photo");
const QString violationVideo = QStringLiteral("a violation's video");
const QString recording = QStringLiteral("a recording");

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
    // Not work of a check list: a document the inspector picks stays where it was picked, and the avatar belongs to
    // the page of the account, which outlives every sign-in.
    {QStringLiteral("DocumentComponentViewModel::onDocumentSelected"), QString()},
    {QStringLiteral("CurrentUserModel::savePhotoAttachment"), QString()},
    {QStringLiteral("CurrentUserModel::onGalleryChoosen"), QString()},
};

/** An inspector signing in, and what the sign-in reply names of it. */
struct Inspector
{
    int id = 0;
    bool namesId = true;
    bool namesEmail = true;

    QString email() const { return QStringLiteral("user%1@example.org").arg(id); }
    QByteArray agent() const
    {
        QJsonObject agent{{"first_name", QStringLiteral("Иван")},
                          {"last_name", QStringLiteral("Петров")},
                          {"account_type", QStringLiteral("inspector")},
                          {"screens", QJsonArray()}};
        if (namesId)
            agent.insert(QStringLiteral("id"), id);
        if (namesEmail)
            agent.insert(QStringLiteral("email"), email());
        return QJsonDocument(agent).toJson(QJsonDocument::Compact);
    }
};

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray documentReply(const QString &id, const QString &fileName)
{
    const QJsonObject document{{"id", id},
                               {"violation_id", QStringLiteral("v1")},
                               {"status", QStringLiteral("uploaded")},
                               {"description", QString()},
                               {"can_be_deleted", true},
                               {"file", QJsonObject{{"filename", fileName}, {"byte_size", 10}}}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

/**
 * Inspector A (3) with execution 5 open on its file components and violation v1 on its card, as the program wires
 * the pages: the question's page ends with the sign-in session, the card forgets with it, and a refused token on
 * either transport signs out. Every sign-in after the first goes through the sign-in use case against the local
 * server.
 */
struct InFlightFixture : RecordingsFixture
{
    LoginInteractor login{client.repository.get(), settings(), storage(), &paths, &startScreen, device.get()};
    InjunctionsListInteractor injunctions{client.repository.get(), &paths, settings()};
    SimpleGeoTrackModel videoTrack{std::nullopt, std::nullopt, nullptr, nullptr, &info, &router};
    ViolationModel violationCard{&info, &parts.networkState, &router, &injunctions, &videoTrack};
    int tokens = 0;

    InFlightFixture()
    {
        client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        QObject::connect(settings()->session(), &SignInSession::renewed, &page, [this] {
            page.endSession();
            violationCard.clear();
        });
        QObject::connect(&client.uploads, &MultiPartNetworkManager::authorizationFailed, currentUser.get(),
                         &CurrentUserModel::logout);
        // A signs in as the sign-in page does, naming its id and its e-mail.
        signInAs({3, true, true});
        page.reloadAll();
        violationCard.setViolation(ServerViolationData::fromJson(
            QJsonObject{{"id", "v1"}, {"injunction_id", "i1"}, {"index_number", 1}, {"status", "not_fixed"},
                        {"documents", QJsonArray()}}));
    }

    /** The token of the sign-in the inspector makes now; every sign-in gets a token of its own. */
    QByteArray signInAs(const Inspector &inspector)
    {
        const QByteArray token = "T" + QByteArray::number(++tokens);
        server().setReply(post, signInPath, 200, inspector.agent(),
                          {{"access-token", token}, {"client", "C" + token}, {"uid", "u" + token}});
        bool done = false;
        QString failure;
        login.login(inspector.email(), QStringLiteral("p"), [&done] { done = true; },
                    [&done, &failure](const QString &message) {
                        failure = message;
                        done = true;
                    });
        if (!QTest::qWaitFor([&done] { return done; }, 10000) || !failure.isEmpty())
            return QByteArray();
        // What the sign-in takes up runs once the sign-in's own turn has ended.
        QCoreApplication::processEvents();
        return token;
    }

    /** The documents uploads the server received under the token. */
    int documentsSentUnder(const QByteArray &token) const
    {
        int sent = 0;
        for (const TestHttpServer::Request &request : client.transport.server.requests(post, documentsPath))
            sent += request.header("access-token") == token ? 1 : 0;
        return sent;
    }

    /** The words shown that speak of the work kept in flight. */
    QStringList toldOfKeptWork() const
    {
        return messages.filter(QStringLiteral("прошлого входа"));
    }

    /** Entries of work in flight still kept in the settings. */
    int keptEntries() { return settings()->audioRecordings().size(); }
};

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
    };

    /** Starts the kind of work as its page does; what the test needs to finish it later. */
    static Work start(InFlightFixture &f, const QString &kind, const QString &end)
    {
        Work work;
        if (end == QLatin1String("401 at a send") && (kind == cameraPhoto || kind == cameraVideo || kind == recording)) {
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
        } else {
            const bool photo = kind == violationPhoto;
            work.file = f.violationCard.getNewViolationAttachmentPath(photo ? ViolationModel::Photo : ViolationModel::Video);
            writeBytes(work.file, photo ? MediaFiles::jpegWithExif() : QByteArray("A's video of the fix"));
            // The refusal comes with the upload itself, or the upload is still on its way when the sign-in ends.
            if (end == QLatin1String("401 at a send")) {
                f.server().setReply(post, documentsPath, 401, "{}");
            } else {
                TestHttpServer::Reply late;
                late.body = documentReply(QStringLiteral("d-late"), QFileInfo(work.file).fileName());
                late.delayMs = 1500;
                f.server().setReply(post, documentsPath, late);
            }
            if (photo)
                call(&f.violationCard, "onAttachmentAdded", {work.file, false, 37.6, 55.7});
            else
                call(&f.violationCard, "onAttachmentAdded", {work.file});
        }
        if (work.componentId > 0)
            work.attachedBefore = f.storedIds(work.componentId).size();
        return work;
    }

    static void endSignIn(InFlightFixture &f, const QString &kind, const QString &end)
    {
        const bool upload = kind == violationPhoto || kind == violationVideo;
        if (end == QLatin1String("sign-out")) {
            call(f.currentUser.get(), "logout");
        } else if (end == QLatin1String("401 at a position")) {
            f.server().setReply(post, RecordingsFixture::dailyTrackPath, 401, "{}");
            f.fix(55.2);
        } else if (!upload) {
            f.server().setReply(post, imagesPath, 401, "{}");
            f.uploadRequests();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!f.settings()->hasAuthHeaders(), 10000);
        // The upload's answer, which its card no longer waits for, comes before anyone signs in again.
        QTest::qWait(200);
        if (upload)
            QCOMPARE(f.injunctions.keptUploads().size(), 1);
    }

    /** The camera or the recorder hands its file back, to whom it was given. */
    static void handBack(InFlightFixture &f, const QString &kind, Work &work)
    {
        if (kind == cameraPhoto || kind == cameraVideo) {
            // The camera page still holds the component it was opened from.
            QVERIFY2(work.holder, "the component the camera was opened from is gone");
            QVERIFY(writeBytes(work.file, kind == cameraPhoto ? MediaFiles::jpegWithExif() : QByteArray("A's video")));
            call(work.holder, kind == cameraPhoto ? "savePhotoAttachment" : "saveVideoAttachment", {work.file});
        } else if (kind == recording) {
            FakeAudioRecorder *recorder = f.recorders.last();
            QCOMPARE(recorder->stops, 1);
            work.file = recorder->location.toLocalFile();
            QVERIFY(MediaFiles::writeWav(work.file, 20000));
            recorder->moveTo(QMediaRecorder::LoadedStatus);
        }
        QTest::qWait(50);
    }

    /** Whether the work is attached to A's answer, or taken by the server under the token. */
    static bool landed(InFlightFixture &f, const QString &kind, const Work &work, const QByteArray &token)
    {
        if (kind == violationPhoto || kind == violationVideo)
            return f.documentsSentUnder(token) == 1 && f.injunctions.keptUploads().isEmpty();
        return f.storedIds(work.componentId).size() == work.attachedBefore + 1;
    }

    /** The ends of a sign-in × when the file comes back × who signs in next, for one kind of work. */
    static void rows(const QString &kind)
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("handedBackSignedOut");
        QTest::addColumn<QString>("next");
        const QStringList ends{QStringLiteral("401 at a send"), QStringLiteral("401 at a position"),
                               QStringLiteral("sign-out")};
        const QStringList nexts{QStringLiteral("A by id and e-mail"), QStringLiteral("A by e-mail only"),
                                QStringLiteral("A by id only"), QStringLiteral("B, then A")};
        const bool handsBack = kind != violationPhoto && kind != violationVideo;
        for (const QString &end : ends) {
            for (const bool signedOut : handsBack ? QList<bool>{true, false} : QList<bool>{true}) {
                for (const QString &next : nexts) {
                    QString name = end;
                    if (handsBack)
                        name += signedOut ? QStringLiteral(", handed back signed out")
                                          : QStringLiteral(", handed back after the sign-in");
                    QTest::newRow(qPrintable(name + QStringLiteral(", then ") + next)) << end << signedOut << next;
                }
            }
        }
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
        if (handedBackSignedOut)
            handBack(f, kind, work);
        f.server().setReply(post, documentsPath, 200, documentReply(QStringLiteral("d1"), QStringLiteral("f")));
        f.server().setReply(post, RecordingsFixture::dailyTrackPath, 200, "{}");

        QByteArray tokenOfA;
        if (next == QLatin1String("B, then A")) {
            const QByteArray tokenOfB = f.signInAs({4, true, true});
            QVERIFY(!tokenOfB.isEmpty());
            if (!handedBackSignedOut)
                handBack(f, kind, work);
            QTest::qWait(300);
            // Nothing of A's reaches B: not attached, not sent, not told; the file and its entry wait for A.
            if (work.componentId > 0)
                QCOMPARE(f.storedIds(work.componentId).size(),
                         work.attachedBefore + (kind == recording && handedBackSignedOut ? 1 : 0));
            QCOMPARE(f.documentsSentUnder(tokenOfB), 0);
            QVERIFY2(f.toldOfKeptWork().isEmpty(), qPrintable(f.messages.join("; ")));
            QVERIFY(QFileInfo(work.file).isFile());
            const bool attachedSignedOut = kind == recording && handedBackSignedOut;
            QCOMPARE(f.keptEntries(), attachedSignedOut ? 0 : 1);
            call(f.currentUser.get(), "logout");
            QTRY_VERIFY(!f.settings()->hasAuthHeaders());
            tokenOfA = f.signInAs({3, true, true});
        } else {
            const Inspector inspectorA{3, next != QLatin1String("A by e-mail only"), next != QLatin1String("A by id only")};
            tokenOfA = f.signInAs(inspectorA);
            if (!handedBackSignedOut)
                handBack(f, kind, work);
        }
        QVERIFY(!tokenOfA.isEmpty());
        QCOMPARE(f.settings()->shelfKey(), QStringLiteral("3"));

        // A's work lands where it belongs, once, and nothing stays kept.
        QTRY_VERIFY_WITH_TIMEOUT(landed(f, kind, work, tokenOfA), 10000);
        QTest::qWait(200);
        QVERIFY(landed(f, kind, work, tokenOfA));
        QTRY_COMPARE(f.keptEntries(), 0);
        QVERIFY(QFileInfo(work.file).isFile());
        if (kind == violationPhoto || kind == violationVideo) {
            QVERIFY2(f.messages.filter(QStringLiteral("отправлен.")).size() == 1, qPrintable(f.messages.join("; ")));
            // The photo goes again with the place it was taken at.
            const TestHttpServer::Request resent = f.server().requests(post, documentsPath).last();
            QCOMPARE(resent.parts.size(), kind == violationPhoto ? 4 : 2);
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

    /** A road that hands a file over to a page and has no row of the table above fails here. */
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
