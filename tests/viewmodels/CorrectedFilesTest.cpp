#include "FakeAudioRecorder.h"
#include "ServerCopyScenes.h"

#include "interactors/audio/AudioRecordingInteractor.h"
#include "interactors/progress/VideoAttachmentInteractor.h"
#include "storage/media/AudioRepository.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

#include <QDirIterator>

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
        // The screen left ends its fields through the components page's one exit, as the composition root wires it.
        progressModel.setLeaveStore([this] { return components.storeBeforeLeaving(); });
        progressModel.setFieldsClose([this](bool store) { return components.closeFields(store); });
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

    /** The server takes the next file of the kind under its id, and gives it back at once once it holds it. */
    void acceptUploadServedAs(Kind kind, int serverId)
    {
        server().setReply(QStringLiteral("POST"), uploadPath(kind), 200,
                          QStringLiteral(R"({"id":%1,"url":"%2"})").arg(serverId).arg(held.fileUrl(serverId)).toUtf8());
    }

    /** The bytes of the file the last upload of the kind carried, which the server gives back under its id. */
    QByteArray serveUploaded(Kind kind, int serverId)
    {
        const QList<TestHttpServer::Request> uploads = requests(QStringLiteral("POST"), uploadPath(kind));
        if (uploads.isEmpty())
            return QByteArray();
        for (const TestHttpServer::Part &part : uploads.last().parts) {
            if (!part.fileName.isEmpty()) {
                held.serveFile(serverId, part.content);
                return part.content;
            }
        }
        return QByteArray();
    }

    /** How many files of the data folder hold these bytes. */
    int copiesOnDevice(const QByteArray &bytes) const
    {
        int copies = 0;
        QDirIterator files(dataFolder.dataPath(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            if (bytesOf(files.next()) == bytes)
                ++copies;
        }
        return copies;
    }

    /** The execution's rows of the server's file. */
    int rowsOf(int serverId)
    {
        const QList<AttachmentItem> rows = storage()->getFileAttachments(42);
        return int(std::count_if(rows.cbegin(), rows.cend(),
                                 [serverId](const AttachmentItem &row) { return row.serverId == serverId; }));
    }

    /** Opens the task again from the list of the type, until the page is idle; the words the opening told. */
    QStringList openFrom(const QString &listType)
    {
        const int before = messages().size();
        listAs(listType);
        execute();
        if (!QTest::qWaitFor([&] { return busyBalanced(); }, EventWait::limitMs))
            return {QStringLiteral("<still busy>")};
        return messages().mid(before);
    }

    /** Waits until the field shows the files of these bytes, in this order; false when it does not. */
    bool showsFiles(Kind kind, const QList<QByteArray> &files)
    {
        return QTest::qWaitFor(
            [&] {
                BaseAttachmentComponentViewModel *shown = field(kind);
                if (!shown || shown->attachmentsCount() != files.size())
                    return false;
                for (int i = 0; i < files.size(); ++i) {
                    if (bytesOf(shownFile(kind, i)) != files.at(i))
                        return false;
                }
                return true;
            },
            EventWait::limitMs);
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

    /** The field's answer in the last answers the server received. */
    QJsonValue sentAnswerOf(Kind kind) const
    {
        const QList<TestHttpServer::Request> sends = requests(QStringLiteral("POST"), held.answersPath());
        if (sends.isEmpty())
            return QStringLiteral("<nothing sent>");
        return ServerHeldExecution::answerIn(QJsonDocument::fromJson(sends.last().body).object(), componentOf(kind));
    }

    /** The server's ids of the files the field's answer in the last send names; "null" sends none. */
    QList<int> sentFilesOf(Kind kind) const
    {
        QList<int> ids;
        for (const QJsonValue &file : sentAnswerOf(kind).toArray())
            ids << (file.isObject() ? file.toObject().value(QStringLiteral("id")).toInt() : file.toInt());
        return ids;
    }
};

/** What the correction does to the sent file. */
enum class Correction
{
    /** A new file, and the sent one deleted. */
    Replaced,
    /** A new file beside the sent one. */
    Added,
    /** The sent one deleted, nothing in its place. */
    Deleted,
};

/** How the loopback server fails to give a file. */
enum class FileFailure
{
    NotFound,
    ServerFault,
    Dropped,
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Correction)
Q_DECLARE_METATYPE(FileFailure)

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
        // The deleted file's copy comes after all: no row takes it again, and it does not stay on the device.
        scene.server().releaseHeld();
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(scene.rowsOf(701), 0);
        QCOMPARE(scene.copiesOnDevice("bytes from the server"), 0);
        QCOMPARE(scene.field(kind)->attachmentsCount(), 1);

        const int uploads = scene.requests(QStringLiteral("POST"), CorrectedFilesScene::uploadPath(kind)).size();
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        const QList<TestHttpServer::Request> sent =
            scene.requests(QStringLiteral("POST"), CorrectedFilesScene::uploadPath(kind));
        QCOMPARE(sent.size(), uploads + 1);
        QVERIFY(scene.uploadsFile(sent.last(), bytes));
        QCOMPARE(scene.sentAnswerOf(kind), QJsonValue(QJsonArray{801}));
        QVERIFY(QFileInfo::exists(second));
    }

    void aSentFileIsShownAgainAndItsCorrectionGoes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("list");
        QTest::addColumn<Correction>("correction");
        const QList<QPair<const char *, Kind>> kinds{
            {"photo", Kind::Photo}, {"recording", Kind::Recording}, {"video", Kind::Video}};
        const QList<QPair<const char *, QString>> lists{{"in work", QStringLiteral("in_progress")},
                                                        {"executed", QStringLiteral("executed")}};
        const QList<QPair<const char *, Correction>> corrections{
            {"replaced", Correction::Replaced}, {"added", Correction::Added}, {"deleted", Correction::Deleted}};
        for (const auto &kind : kinds) {
            for (const auto &list : lists) {
                for (const auto &correction : corrections) {
                    QTest::addRow("%s, %s, %s", kind.first, list.first, correction.first)
                        << kind.second << list.second << correction.second;
                }
            }
        }
    }

    /**
     * The file is sent and the server takes it; the page is left, and the settle takes the file from the phone. Opened
     * again from the list, the field shows the server's file, fetched once into its own row; the correction goes to
     * the server with the success words, and the next opening from the executed list shows what the server holds:
     * each file once on the phone, one row per server file.
     */
    void aSentFileIsShownAgainAndItsCorrectionGoes()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, list);
        QFETCH(Correction, correction);
        CorrectedFilesScene scene;
        scene.acceptUploadServedAs(kind, 701);
        scene.open(Road::DetailsTake);
        const QString first = scene.shoot(kind, 1);
        QVERIFY(!first.isEmpty());
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        const QByteArray firstBytes = scene.serveUploaded(kind, 701);
        QVERIFY(!firstBytes.isEmpty());
        QVERIFY(invoke(&scene.progressModel, "leaveExecution").toBool());
        TRY_VERIFY(!QFileInfo::exists(first));
        QCOMPARE(scene.copiesOnDevice(firstBytes), 0);

        QCOMPARE(scene.openFrom(list), QStringList());
        QVERIFY(scene.showsFiles(kind, {firstBytes}));
        QCOMPARE(scene.copiesOnDevice(firstBytes), 1);
        QCOMPARE(scene.rowsOf(701), 1);

        QList<QByteArray> expected{firstBytes};
        QList<int> sent{701};
        if (correction != Correction::Deleted) {
            scene.acceptUploadServedAs(kind, 801);
            const QString second = scene.shoot(kind, 2);
            QVERIFY(!second.isEmpty());
            expected.append(CorrectedFilesScene::bytesOf(second));
            sent.append(801);
        }
        if (correction != Correction::Added) {
            invoke(scene.field(kind), "deleteAttachment", {0});
            expected.removeFirst();
            sent.removeFirst();
        }
        QVERIFY(scene.showsFiles(kind, expected));
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        QCOMPARE(scene.sentFilesOf(kind), sent);
        if (correction != Correction::Deleted)
            QCOMPARE(scene.serveUploaded(kind, 801), expected.last());
        QVERIFY(invoke(&scene.progressModel, "leaveExecution").toBool());

        // The next opening shows what the server holds now.
        QCOMPARE(scene.openFrom(QStringLiteral("executed")), QStringList());
        QVERIFY(scene.showsFiles(kind, expected));
        for (const QByteArray &bytes : qAsConst(expected))
            QCOMPARE(scene.copiesOnDevice(bytes), 1);
        QCOMPARE(scene.rowsOf(701), correction == Correction::Added ? 1 : 0);
        if (correction != Correction::Deleted)
            QCOMPARE(scene.rowsOf(801), 1);
    }

    void anOpeningOfTheExecutedListOpensWithAFileTheServerDoesNotGive_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<FileFailure>("failure");
        QTest::addColumn<QString>("reason");
        const QString notFound = QStringLiteral("Ошибка загрузки файла (ContentNotFoundError). HTTP ошибка: 404");
        const QString serverFault = QStringLiteral("Ошибка загрузки файла (InternalServerError). HTTP ошибка: 500");
        const QString dropped = QStringLiteral("Ошибка загрузки файла (RemoteHostClosedError)");
        for (const auto &kind : QList<QPair<const char *, Kind>>{{"photo", Kind::Photo}, {"recording", Kind::Recording}}) {
            QTest::addRow("%s, 404", kind.first) << kind.second << FileFailure::NotFound << notFound;
            QTest::addRow("%s, 500", kind.first) << kind.second << FileFailure::ServerFault << serverFault;
            QTest::addRow("%s, dropped connection", kind.first) << kind.second << FileFailure::Dropped << dropped;
        }
    }

    /**
     * The sent file's copy on the server cannot be had when the task is opened from the executed list: the task opens
     * all the same, the words name the question whose file is not loaded, and the field shows it as not loaded. Once
     * the server gives it again, the next opening shows it, one copy in one row.
     */
    void anOpeningOfTheExecutedListOpensWithAFileTheServerDoesNotGive()
    {
        QFETCH(Kind, kind);
        QFETCH(FileFailure, failure);
        QFETCH(QString, reason);
        CorrectedFilesScene scene;
        scene.acceptUploadServedAs(kind, 701);
        scene.open(Road::DetailsTake);
        const QString first = scene.shoot(kind, 1);
        QVERIFY(!first.isEmpty());
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        const QByteArray bytes = scene.serveUploaded(kind, 701);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(invoke(&scene.progressModel, "leaveExecution").toBool());
        TRY_VERIFY(!QFileInfo::exists(first));

        TestHttpServer::Reply broken;
        broken.status = failure == FileFailure::NotFound ? 404 : failure == FileFailure::ServerFault ? 500 : 200;
        broken.body = failure == FileFailure::Dropped ? QByteArray(4096, 'x') : QByteArray("{}");
        if (failure == FileFailure::Dropped)
            broken.dropAfter = 100;
        scene.server().setReply(QStringLiteral("GET"), scene.held.filePath(701), broken);
        const QStringList told = scene.openFrom(QStringLiteral("executed"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("INFO: Не удалось загрузить все аттачменты. Файл ответа на "
                                                         "вопрос «files» не загружен с сервера: ")
                                         + reason),
                 qPrintable(told.first()));
        QCOMPARE(invoke(&scene.progressModel, "executionId").toInt(), 42);
        BaseAttachmentComponentViewModel *files = scene.field(kind);
        QVERIFY(files);
        TRY_COMPARE(files->unloadedAttachmentsCount(), 1);
        QCOMPARE(files->attachmentsCount(), 0);
        QCOMPARE(scene.rowsOf(701), 1);
        QCOMPARE(scene.copiesOnDevice(bytes), 0);
        QVERIFY(invoke(&scene.progressModel, "leaveExecution").toBool());

        scene.held.serveFile(701, bytes);
        QCOMPARE(scene.openFrom(QStringLiteral("executed")), QStringList());
        QVERIFY(scene.showsFiles(kind, {bytes}));
        QCOMPARE(scene.copiesOnDevice(bytes), 1);
        QCOMPARE(scene.rowsOf(701), 1);
    }
};

TELVARION_TEST(CorrectedFilesTest)
#include "CorrectedFilesTest.moc"
