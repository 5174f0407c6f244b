#include "ServerCopyScenes.h"

#include "storage/media/FilePathsRepository.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>

using namespace ServerCopyScenes;

namespace {

/** Execution 42: chain 40 with question 8, whose one field holds photos (102). */
const char photosContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 8, "title": "files", "position": 1, "question_components": [
        {"id": 102, "type": "gallery", "position": 1, "header": "photos", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

constexpr int photoComponent = 102;
const QString uploadPath = QStringLiteral("/api/v1/executions/42/images");

/** The task's page with its photo field, built as the composition root builds it; the camera stands in. */
struct MediaScene : ServerCopyScene
{
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr,             &info,       &systemModel, &router, geoManager.get()};

    MediaScene()
        : ServerCopyScene(photosContent)
    {
        addComponentViewModelMakers(components.factory());
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
    }

    /** The server takes the next photo under its id. */
    void acceptUploadAs(int serverId)
    {
        server().setReply(QStringLiteral("POST"), uploadPath, 200,
                          QStringLiteral(R"({"id":%1,"url":"%2"})").arg(serverId).arg(held.fileUrl(serverId)).toUtf8());
    }

    BaseAttachmentComponentViewModel *field()
    {
        context.setPosition(0, 0);
        components.reloadAll();
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = components.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == photoComponent)
                return qobject_cast<BaseAttachmentComponentViewModel *>(viewModel);
        }
        return nullptr;
    }

    /** A camera shot of the field, saved as the page saves it; its path, empty when the page refused it. */
    QString shoot(const QByteArray &bytes)
    {
        BaseAttachmentComponentViewModel *photos = field();
        if (!photos)
            return QString();
        const int before = photos->attachmentsCount();
        invoke(photos, "onCameraButtonClick");
        const QString path = invoke(photos, "photoPath").toString();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        file.close();
        invoke(photos, "savePhotoAttachment", {path});
        if (!QTest::qWaitFor([&] { return field()->attachmentsCount() == before + 1; }, EventWait::limitMs))
            return QString();
        return path;
    }

    /** The picture the field shows at the index. */
    QString shownFile(int index)
    {
        BaseAttachmentComponentViewModel *photos = field();
        return photos ? invoke(photos, "attachmentSource", {index}).toString() : QStringLiteral("<no field>");
    }

    /** The photos' answer in the last answers the server received. */
    QJsonValue sentAnswer() const
    {
        const QList<TestHttpServer::Request> sends = requests(QStringLiteral("POST"), held.answersPath());
        if (sends.isEmpty())
            return QStringLiteral("<nothing sent>");
        return ServerHeldExecution::answerIn(QJsonDocument::fromJson(sends.last().body).object(), photoComponent);
    }

    /** The bytes of each photo the server received, in order. */
    QList<QByteArray> uploaded() const
    {
        QList<QByteArray> files;
        for (const TestHttpServer::Request &upload : requests(QStringLiteral("POST"), uploadPath)) {
            for (const TestHttpServer::Part &part : upload.parts) {
                if (!part.fileName.isEmpty())
                    files << part.content;
            }
        }
        return files;
    }

    /** Opened again from the list in work, as the inspector opens a task to correct it. */
    void openAgain()
    {
        listAs(QStringLiteral("in_progress"));
        execute();
        TRY_VERIFY(busyBalanced());
    }
};

const QByteArray sentBytes = MediaFiles::jpegWithExif(QSize(16, 8), Qt::red);
const QByteArray unsentBytes = MediaFiles::jpegWithExif(QSize(16, 8), Qt::blue);
const QByteArray deletedBytes = MediaFiles::jpegWithExif(QSize(16, 8), Qt::green);

const QString mediaRemoval = QStringLiteral("media removal");
const QString settle = QStringLiteral("settle after a send");
const QString deletedAttachment = QStringLiteral("deleted attachment");
const QString pageRemoval = QStringLiteral("a file a page removes");

/** One road that deletes media: the functions of the program through which it deletes, and where its rows are. */
struct MediaRoad
{
    QString name;
    QStringList callers;
    /** The test file and function that drive the road with files of unsent work; empty: this class's table. */
    QString testFile;
    QString testFunction;
};

QList<MediaRoad> mediaRoads()
{
    return {
        {mediaRemoval, {QStringLiteral("SystemModel::removeMedia"), QStringLiteral("SystemModel::removeMediaUntold")}, {}, {}},
        {settle,
         {QStringLiteral("TaskProgressViewModel::sendAnswersByExecution"),
          QStringLiteral("BackgroundSendingQueue::sendQueuedExecution"),
          QStringLiteral("BackgroundSendingQueue::cleanUpAfterQueueSend")},
         {},
         {}},
        {deletedAttachment, {QStringLiteral("BaseAttachmentComponentViewModel::deleteAttachment")}, {}, {}},
        {pageRemoval, {QStringLiteral("SystemModel::removeFile")}, {}, {}},
        {QStringLiteral("another inspector's sign-in"), {QStringLiteral("LoginViewModel::removePreviousUserData")},
         QStringLiteral("KeptAccountDataTest.cpp"),
         QStringLiteral("aFileTheServerCannotGiveAgainGoesAsideWithItsRow")},
        {QStringLiteral("removed chain"), {QStringLiteral("TaskProgressInteractor::removeProducedChain")},
         QStringLiteral("RemovedChainTest.cpp"),
         QStringLiteral("aRemovedChainGoesWholeAndNothingOfItIsSent")},
        {QStringLiteral("server's copy joined"), {QStringLiteral("ServerCopyReload::reload")},
         QStringLiteral("JoinedCopyTest.cpp"),
         QStringLiteral("aRemovedRoomsPhotoLeavesTheDevice")},
        {QStringLiteral("a file fetched again for an attachment deleted meanwhile"),
         {QStringLiteral("BaseAttachmentComponentViewModel::fetchAgain")},
         QStringLiteral("CorrectedFilesTest.cpp"),
         QStringLiteral("aNewFileOfACorrectionOutlivesTheOldOnesDelete")},
        {QStringLiteral("rejection"), {QStringLiteral("RejectionReasonInteractor::dropExecutionProgress")},
         QStringLiteral("UnsentWorkRoadsTest.cpp"),
         QStringLiteral("noRoadClosesUnsentWork")},
    };
}

/**
 * The functions of the program that call a removal of media files: every call outside the paths' repository and
 * the pass-throughs that only hand it on under the same name. A definition starts at the first column and names its
 * class; a call inside a lambda counts for the function around it.
 */
QSet<QString> mediaRemovalCallers()
{
    static const QRegularExpression call(QStringLiteral(
        R"((?<!::)\b(removeMedia|removeAllMedia|removeMediaUntold|removeExecutionMedia|removeExecutionMediaFolder|)"
        R"(removeUnnamedFile)\()"));
    static const QRegularExpression definition(QStringLiteral(R"(^(?![ \t])[\w:<>,*& ]*?\b(\w+::\w+)\()"),
                                               QRegularExpression::MultilineOption);
    static const QStringList own{QStringLiteral("FilePathsRepository.cpp"), QStringLiteral("AttachmentFiles.cpp")};
    QSet<QString> callers;
    QDirIterator files(QStringLiteral(TELVARION_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (own.contains(QFileInfo(path).fileName()))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto calls = call.globalMatch(text); calls.hasNext();) {
            const QRegularExpressionMatch match = calls.next();
            const int at = match.capturedStart();
            QString owner;
            for (auto definitions = definition.globalMatch(text.left(at)); definitions.hasNext();)
                owner = definitions.next().captured(1);
            // The definition itself, or a pass-through of the same name.
            if (owner.isEmpty() || owner.endsWith(QStringLiteral("::") + match.captured(1)))
                continue;
            callers.insert(owner);
        }
    }
    return callers;
}

/** A row of this class's table: the road, and what it leaves of the sent photo and tells. */
struct Row
{
    QString road;
    bool sentFileStays = false;
    QStringList told;
};

QList<Row> tableRows()
{
    FilePathsRepository::MediaRemoval keptOne;
    keptOne.kept = 1;
    return {
        {mediaRemoval, false, {QStringLiteral("WARNING: ") + SystemModel::mediaKeptText(keptOne)}},
        {settle, true, {}},
        {deletedAttachment, true, {}},
        {pageRemoval, true, {}},
    };
}

QString testSource(const QString &fileName)
{
    QFile file(QStringLiteral(TELVARION_SOURCE_ROOT "/tests/viewmodels/") + fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

/**
 * A media file goes only when no row names it, or when its row is on the server, which gives it again: every road
 * that deletes media keeps this, and the maintenance tools' removal tells what it left.
 */
class MediaRemovalRoadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void unsentFilesStayOnEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("sentFileStays");
        QTest::addColumn<QStringList>("told");
        for (const Row &row : tableRows())
            QTest::newRow(qPrintable(row.road)) << row.road << row.sentFileStays << row.told;
    }

    /**
     * A task sent with one photo, which the server holds, and corrected with a new photo not sent yet: the road runs,
     * and the new photo stays on the device with its bytes; the sent one goes only where the road may take it. Opened
     * again, the page shows both (the sent one fetched again when it went), and the Send gives the server the new
     * photo's bytes and names both.
     */
    void unsentFilesStayOnEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(bool, sentFileStays);
        QFETCH(QStringList, told);

        MediaScene scene;
        scene.acceptUploadAs(701);
        scene.open(Road::DetailsTake);
        const QString sent = scene.shoot(sentBytes);
        QVERIFY(!sent.isEmpty());
        // The page seals its shots: the bytes are those it saved.
        const QByteArray sentSaved = MediaScene::bytesOf(sent);
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        QCOMPARE(scene.sentAnswer(), QJsonValue(QJsonArray{701}));

        scene.acceptUploadAs(801);
        const QString unsent = scene.shoot(unsentBytes);
        QVERIFY(!unsent.isEmpty());
        const QByteArray unsentSaved = MediaScene::bytesOf(unsent);
        QVERIFY(!unsentSaved.isEmpty());
        const int before = scene.messages().size();
        if (road == mediaRemoval) {
            scene.leave();
            invoke(&scene.systemModel, "removeMedia");
        } else if (road == settle) {
            // Sent while shown, the task's media settle when it is left.
            scene.leave();
        } else if (road == deletedAttachment) {
            const QString deleted = scene.shoot(deletedBytes);
            QVERIFY(!deleted.isEmpty());
            QCOMPARE(scene.field()->attachmentsCount(), 3);
            invoke(scene.field(), "deleteAttachment", {2});
            QCOMPARE(scene.field()->attachmentsCount(), 2);
            QVERIFY(!QFileInfo::exists(deleted));
            scene.leave();
        } else if (road == pageRemoval) {
            // A page asks the exposed object to remove each file the answers name, and one it made and never attached.
            const QString stray = QFileInfo(unsent).absolutePath() + QStringLiteral("/stray.jpg");
            QFile made(stray);
            QVERIFY(made.open(QIODevice::WriteOnly) && made.write(deletedBytes) == deletedBytes.size());
            made.close();
            QVERIFY(!invoke(&scene.systemModel, "removeFile", {unsent}).toBool());
            QVERIFY(!invoke(&scene.systemModel, "removeFile", {sent}).toBool());
            QVERIFY(invoke(&scene.systemModel, "removeFile", {stray}).toBool());
            QVERIFY(!QFileInfo::exists(stray));
            scene.leave();
        } else {
            QFAIL(qPrintable(road + QStringLiteral(" has no driver")));
        }
        QCOMPARE(scene.messages().mid(before), told);
        QCOMPARE(MediaScene::bytesOf(unsent), unsentSaved);
        QCOMPARE(QFileInfo::exists(sent), sentFileStays);

        scene.openAgain();
        QCOMPARE(scene.field()->attachmentsCount(), 2);
        if (sentFileStays)
            QCOMPARE(MediaScene::bytesOf(scene.shownFile(0)), sentSaved);
        QCOMPARE(MediaScene::bytesOf(scene.shownFile(1)), unsentSaved);
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        QCOMPARE(scene.uploaded(), (QList<QByteArray>{sentSaved, unsentSaved}));
        QCOMPARE(scene.sentAnswer(), QJsonValue(QJsonArray({701, 801})));
    }

    /** With nothing unsent, the removal takes every file and says nothing; the sent task's photo comes back opened. */
    void aSentTasksFilesGoAndComeBackWhenOpened()
    {
        MediaScene scene;
        scene.acceptUploadAs(701);
        scene.open(Road::DetailsTake);
        const QString sent = scene.shoot(sentBytes);
        QVERIFY(!sent.isEmpty());
        const QByteArray sentSaved = MediaScene::bytesOf(sent);
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        scene.held.serveFile(701, sentSaved);
        // Kept while shown, its media would go with the settle at the leave: the removal runs on the page.
        const int before = scene.messages().size();
        invoke(&scene.systemModel, "removeMedia");
        QCOMPARE(scene.messages().mid(before), QStringList());
        QVERIFY(!QFileInfo::exists(sent));
        QCOMPARE(invoke(&scene.systemModel, "mediaSize").toString(), QStringLiteral("0 B"));
        scene.leave();

        // Opened from the executed list, the photo is fetched again, as the server holds it.
        scene.open(Road::ExecutedList);
        QCOMPARE(scene.field()->attachmentsCount(), 1);
        const auto fetched = [&scene, &sentSaved] {
            const QList<AttachmentItem> rows = scene.storage()->getFileAttachments(42);
            return std::any_of(rows.cbegin(), rows.cend(), [&sentSaved](const AttachmentItem &row) {
                return MediaScene::bytesOf(row.fileUrl) == sentSaved;
            });
        };
        TRY_VERIFY(fetched());
        QEXPECT_FAIL("", "The opening fetches the file into the phone's own row, but a field already shown keeps the "
                         "place the row named before until it is opened again",
                     Continue);
        QCOMPARE(MediaScene::bytesOf(scene.shownFile(0)), sentSaved);
        QCOMPARE(scene.uploaded().size(), 1);
    }

    /** Which files are unsent cannot be read: the removal takes nothing, and says so. */
    void aRemovalThatCannotReadTheRowsTakesNothing()
    {
        MediaScene scene;
        scene.acceptUploadAs(701);
        scene.open(Road::DetailsTake);
        const QString unsent = scene.shoot(unsentBytes);
        QVERIFY(!unsent.isEmpty());
        const QByteArray unsentSaved = MediaScene::bytesOf(unsent);
        QSqlQuery rename;
        QVERIFY(rename.exec(QStringLiteral("ALTER TABLE fileattachmentdata RENAME TO fileattachmentdata_away")));
        const int before = scene.messages().size();
        invoke(&scene.systemModel, "removeMedia");
        FilePathsRepository::MediaRemoval unreadable;
        unreadable.unreadable = true;
        QCOMPARE(scene.messages().mid(before),
                 QStringList{QStringLiteral("ERROR: ") + SystemModel::mediaKeptText(unreadable)});
        QCOMPARE(MediaScene::bytesOf(unsent), unsentSaved);
        QVERIFY(rename.exec(QStringLiteral("ALTER TABLE fileattachmentdata_away RENAME TO fileattachmentdata")));
        QCOMPARE(scene.pressSend(), QStringList{sentText});
        QCOMPARE(scene.uploaded(), QList<QByteArray>{unsentSaved});
    }

    /** Each function that deletes media belongs to a road, and each road has its rows. */
    void everyRoadThatDeletesMediaHasARow()
    {
        QSet<QString> listed;
        for (const MediaRoad &road : mediaRoads()) {
            for (const QString &caller : road.callers)
                listed.insert(caller);
        }
        const QSet<QString> callers = mediaRemovalCallers();
        QVERIFY(callers.size() >= 8);
        QCOMPARE(QSet<QString>(callers).subtract(listed), QSet<QString>());
        QCOMPARE(QSet<QString>(listed).subtract(callers), QSet<QString>());

        QStringList tabled;
        for (const Row &row : tableRows())
            tabled << row.road;
        for (const MediaRoad &road : mediaRoads()) {
            if (road.testFile.isEmpty()) {
                QVERIFY2(tabled.contains(road.name), qPrintable(road.name + QStringLiteral(" has no row")));
                continue;
            }
            QVERIFY2(testSource(road.testFile).contains(QStringLiteral("void ") + road.testFunction + QStringLiteral("()")),
                     qPrintable(road.name + QStringLiteral(" has no row")));
        }
        for (const QString &row : qAsConst(tabled)) {
            const QList<MediaRoad> roads = mediaRoads();
            QVERIFY2(std::any_of(roads.cbegin(), roads.cend(), [&row](const MediaRoad &road) { return road.name == row; }),
                     qPrintable(row + QStringLiteral(" is no road")));
        }
    }
};

TELVARION_TEST(MediaRemovalRoadsTest)
#include "MediaRemovalRoadsTest.moc"
