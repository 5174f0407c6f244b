#include "FakeAudioRecorder.h"
#include "ServerCopyScenes.h"

#include "interactors/audio/AudioRecordingInteractor.h"
#include "interactors/progress/VideoAttachmentInteractor.h"
#include "storage/media/AudioRepository.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

#include <algorithm>

using namespace ServerCopyScenes;

namespace {

/**
 * Execution 42: chain 40 with question 8, which holds photos (102), a recording (103), a video (104) and documents
 * (105).
 */
const char correctedFilesContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 8, "title": "files", "position": 1, "question_components": [
        {"id": 102, "type": "gallery", "position": 1, "header": "photos", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 103, "type": "audio", "position": 2, "header": "recording", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 104, "type": "video", "position": 3, "header": "video", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 105, "type": "document", "position": 4, "header": "documents", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

enum class Kind
{
    Photo,
    Recording,
    Video,
    Document,
};

/** The task's page with its file fields built as the composition root builds them: recorder and camera stand in. */
struct CorrectedFilesScene : ServerCopyScene
{
    QList<QPointer<FakeAudioRecorder>> recorders;
    AudioRepository audioRepository{&paths, FakeAudioRecorder::wavMaker(&recorders)};
    AudioRecordingInteractor audio{&audioRepository, &progressInteractor, settings()};
    VideoAttachmentInteractor video{&paths, attachments.get()};
    QTemporaryDir scratch;
    ComponentsViewModel components{&progressInteractor, &taskStates, &audio,         &video,  &contextInteractor,
                                   nullptr,             &info,       &systemModel,   &router, geoManager.get()};

    CorrectedFilesScene()
        : ServerCopyScene(correctedFilesContent)
    {
        addComponentViewModelMakers(components.factory());
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
    }

    static int componentOf(Kind kind)
    {
        switch (kind) {
        case Kind::Photo:
            return 102;
        case Kind::Recording:
            return 103;
        case Kind::Video:
            return 104;
        case Kind::Document:
            break;
        }
        return 105;
    }

    static QString uploadPath(Kind kind)
    {
        switch (kind) {
        case Kind::Photo:
            return QStringLiteral("/api/v1/executions/42/images");
        case Kind::Recording:
            return QStringLiteral("/api/v1/executions/42/audios");
        case Kind::Video:
            return QStringLiteral("/api/v1/executions/42/videos/");
        case Kind::Document:
            break;
        }
        return QStringLiteral("/api/v1/executions/42/document_file");
    }

    /**
     * The server takes the next file of the kind under its id; it gives the file back from the loopback server,
     * over a network so slow that no fetch of it ends while the test runs.
     */
    void acceptUploadAs(Kind kind, int serverId)
    {
        server().setReply(QStringLiteral("POST"), uploadPath(kind), 200,
                          QStringLiteral(R"({"id":%1,"url":"%2"})").arg(serverId).arg(held.fileUrl(serverId)).toUtf8());
        TestHttpServer::Reply slow;
        slow.held = true;
        slow.body = "bytes from the server";
        server().setReply(QStringLiteral("GET"), held.filePath(serverId), slow);
    }

    /** The file field of the kind, as question 8's page shows it. */
    BaseAttachmentComponentViewModel *field(Kind kind)
    {
        context.setPosition(0, 0);
        components.reloadAll();
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = components.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == componentOf(kind))
                return qobject_cast<BaseAttachmentComponentViewModel *>(viewModel);
        }
        return nullptr;
    }

    /** A new file of the field, made as its camera or recorder makes it; its path, empty when the page refused it. */
    QString shoot(Kind kind, int take)
    {
        BaseAttachmentComponentViewModel *files = field(kind);
        if (!files)
            return QString();
        const int before = files->attachmentsCount();
        QString path;
        switch (kind) {
        case Kind::Photo:
        case Kind::Video: {
            const bool photo = kind == Kind::Photo;
            invoke(files, "onCameraButtonClick");
            path = invoke(files, photo ? "photoPath" : "videoPath").toString();
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            const QByteArray bytes = photo ? MediaFiles::jpegWithExif(QSize(16, 8), take == 1 ? Qt::red : Qt::blue)
                                           : QByteArray("video take ") + QByteArray::number(take);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return QString();
            file.close();
            invoke(files, photo ? "savePhotoAttachment" : "saveVideoAttachment", {path});
            break;
        }
        case Kind::Recording: {
            invoke(files, "startRecordingAudio");
            if (recorders.isEmpty() || !recorders.last())
                return QString();
            FakeAudioRecorder *recorder = recorders.last();
            recorder->moveTo(QMediaRecorder::RecordingStatus);
            emit recorder->durationChanged(1000 * take);
            path = recorder->location.toLocalFile();
            invoke(files, "stopRecordingAudioAndSave");
            if (!MediaFiles::writeWav(path, 1000 * take))
                return QString();
            recorder->moveTo(QMediaRecorder::LoadedStatus);
            break;
        }
        case Kind::Document: {
            // Picked from the device's own files, and copied into the answer's folder.
            const QString picked = scratch.filePath(QStringLiteral("report %1.pdf").arg(take));
            QFile file(picked);
            const QByteArray bytes = "%PDF-1.4 report " + QByteArray::number(take);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return QString();
            file.close();
            invoke(files, "onDocumentSelected", {picked});
            break;
        }
        }
        if (!QTest::qWaitFor([&] { return field(kind)->attachmentsCount() == before + 1; }, EventWait::limitMs))
            return QString();
        return kind == Kind::Document ? shownFile(kind, before) : path;
    }

    /** The file the field shows at the index: the picture or recording it plays, the document it opens. */
    QString shownFile(Kind kind, int index)
    {
        BaseAttachmentComponentViewModel *files = field(kind);
        if (!files)
            return QStringLiteral("<no field>");
        // A document is shown by the icon of its type, and opened from its file.
        if (kind == Kind::Document)
            return files->attachments().value(index).fileUrl;
        return invoke(files, "attachmentSource", {index}).toString();
    }

    /** Whether an upload carries a file of these bytes. */
    static bool uploadsFile(const TestHttpServer::Request &upload, const QByteArray &bytes)
    {
        return std::any_of(upload.parts.cbegin(), upload.parts.cend(),
                           [&](const TestHttpServer::Part &part) { return part.content == bytes; });
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /** The field's answer in the last answers the server received. */
    QJsonValue sentAnswerOf(Kind kind) const
    {
        const QList<TestHttpServer::Request> sends = requests(QStringLiteral("POST"), held.answersPath());
        if (sends.isEmpty())
            return QStringLiteral("<nothing sent>");
        return ServerHeldExecution::answerIn(QJsonDocument::fromJson(sends.last().body).object(), componentOf(kind));
    }

    /** The page's Send, until it told its words; the words. */
    QStringList pressSend()
    {
        const int before = messages().size();
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return messages().size() > before && busyBalanced(); }, EventWait::limitMs))
            return {QStringLiteral("<nothing told>")};
        // The server holds what it took, as the real one does.
        if (messages().mid(before) == QStringList{sentText})
            held.takeLastSend();
        return messages().mid(before);
    }
};

} // namespace

Q_DECLARE_METATYPE(Kind)

/** A task sent, its media settled, and opened again for a correction whose new file replaces the sent one. */
class CorrectedFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aNewFileOfACorrectionOutlivesTheOldOnesDelete_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("photo") << Kind::Photo;
        QTest::newRow("recording") << Kind::Recording;
        QTest::newRow("video") << Kind::Video;
        QTest::newRow("document") << Kind::Document;
    }

    /**
     * The file is sent and the server takes it; the page is left, and the task's media go with the settle while the
     * file's row keeps its path. Opened again for a correction (the file's copy on the server comes slowly), the
     * inspector makes a new file on the same field and deletes the old: the new one stays, shown and on the device,
     * and the Send gives the server its bytes and names it in the answer, with the success words.
     */
    void aNewFileOfACorrectionOutlivesTheOldOnesDelete()
    {
        QFETCH(Kind, kind);
        CorrectedFilesScene scene;
        scene.acceptUploadAs(kind, 701);
        scene.open(Road::DetailsTake);
        const QString first = scene.shoot(kind, 1);
        QVERIFY(!first.isEmpty());
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        QCOMPARE(scene.sentAnswerOf(kind), QJsonValue(QJsonArray{701}));
        invoke(&scene.progressModel, "leaveExecution");
        TRY_VERIFY(!QFileInfo::exists(first));

        scene.listAs(QStringLiteral("in_progress"));
        scene.execute();
        TRY_VERIFY(scene.busyBalanced());
        BaseAttachmentComponentViewModel *files = scene.field(kind);
        QVERIFY(files);
        QCOMPARE(files->attachmentsCount(), 1);
        scene.acceptUploadAs(kind, 801);
        const QString second = scene.shoot(kind, 2);
        QVERIFY(!second.isEmpty());
        const QByteArray bytes = CorrectedFilesScene::bytesOf(second);
        QVERIFY(!bytes.isEmpty());
        // The sent file's row is fetched again from the server, the new one shows its own file.
        files = scene.field(kind);
        QCOMPARE(files->attachmentsCount(), 2);
        QCOMPARE(scene.shownFile(kind, 1), second);
        QVERIFY(scene.shownFile(kind, 0) != second);
        invoke(files, "deleteAttachment", {0});

        files = scene.field(kind);
        QCOMPARE(files->attachmentsCount(), 1);
        QCOMPARE(scene.shownFile(kind, 0), second);
        QCOMPARE(CorrectedFilesScene::bytesOf(second), bytes);

        const int uploads = scene.requests(QStringLiteral("POST"), CorrectedFilesScene::uploadPath(kind)).size();
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        const QList<TestHttpServer::Request> sent =
            scene.requests(QStringLiteral("POST"), CorrectedFilesScene::uploadPath(kind));
        QCOMPARE(sent.size(), uploads + 1);
        QVERIFY(scene.uploadsFile(sent.last(), bytes));
        QCOMPARE(scene.sentAnswerOf(kind), QJsonValue(QJsonArray{801}));
        QVERIFY(QFileInfo::exists(second));
    }
};

TELVARION_TEST(CorrectedFilesTest)
#include "CorrectedFilesTest.moc"
