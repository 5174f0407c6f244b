/*
 * Tests how attachments are stored, tied to answers, removed and named on disk, using a real
 * database and a temporary data folder. init() stores two executions, 5 and 6, with the same
 * component ids, so a mix-up between executions shows. Most tests add a row through m_attachments,
 * attach or remove it, and read the answer back through storedAnswer() instead of trusting the
 * returned value. The later tests work on m_paths, which decides on file names and deletions by
 * looking at the stored rows, so rows and files are set up in a deliberate order.
 */
#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "engine/answers/ComponentItem.h"
#include "engine/answers/attachments/GalleryAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/PositionRepository.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace ExecutionFixture;

namespace {

/** The device position, fixed for the test. */
struct FixedPosition : IPositionSource
{
    // One test switches this off to act as a device without a current fix; init() turns it on
    // again.
    bool actual = true;

    double latitude() const override { return 55.75; }
    double longitude() const override { return 37.61; }
    double horizontalAccuracy() const override { return 8; }
    double groundSpeed() const override { return 0.5; }
    bool isActual() const override { return actual; }
};

constexpr int galleryId = 11;
constexpr int videoId = 12;
constexpr int templatesId = 13;
constexpr int textId = 14;

// The fixed parts are chain 1, position 0 and question 101. For the gallery this gives the file
// name 1_101_11_0.
ComponentIdItem keyOf(int componentId, int executionId = 5)
{
    return ComponentIdItem(componentId, 1, 0, 101, executionId);
}

/** One chain whose question holds a gallery (allowed distance 150), a video, paper templates and a text. */
ReserveData attachmentContent(int executionId)
{
    // The base content comes from the fixture; its components and their parameters are then
    // replaced as a whole.
    ReserveData reserve = twoChains(executionId);
    reserve.components = {component(galleryId, ComponentType::Photo, 1, 101, 1, executionId),
                          component(videoId, ComponentType::Video, 1, 101, 2, executionId),
                          component(templatesId, ComponentType::PaperTemplates, 1, 101, 3, executionId),
                          component(textId, ComponentType::InputString, 1, 101, 4, executionId)};
    ComponentParamsData params;
    params.executionId = executionId;
    params.componentId = galleryId;
    // Just the gallery gets a distance limit. The 150 comes back as targetDistance in the photo
    // check.
    params.warning = QJsonObject{{QStringLiteral("type"), QStringLiteral("distance_to_execution")},
                                 {QStringLiteral("value"), QJsonObject{{QStringLiteral("distance_to_execution"), 150}}}};
    reserve.componentParams = {params};
    return reserve;
}

AnsweredComponentData answeredRow(const ComponentData &component)
{
    AnsweredComponentData row;
    row.id = component.id;
    row.chainId = component.chainId;
    row.questionId = component.questionId;
    row.executionId = component.executionId;
    row.componentType = component.componentType;
    row.position = component.position;
    row.isVisible = true;
    // Unique for each pair of execution and component, for example uuid-5-11, although both
    // executions use the same component ids.
    row.uuid = QStringLiteral("uuid-%1-%2").arg(component.executionId).arg(component.id);
    return row;
}

// QFile makes no folders, so the folder of the path must exist. The file is closed when the local
// object goes, before the caller looks at it.
bool writeFile(const QString &path)
{
    QFile file(path);
    // True only if the five characters of "bytes" were all accepted.
    return file.open(QIODevice::WriteOnly) && file.write("bytes") == 5;
}

// Keeps the order of the items, so comparisons on its result also check the order.
QList<int> idsOf(const QList<AttachmentItem> &items)
{
    QList<int> ids;
    for (const AttachmentItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

class ComponentAttachmentRepositoryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryDataFolder> m_data;
    std::unique_ptr<Facade> m_facade;
    FixedPosition m_position;
    // Takes the address of m_position, which is declared above and so is constructed earlier and
    // destroyed later.
    PositionRepository m_positions{&m_position};
    FilePathsRepository m_paths;
    std::unique_ptr<ComponentAttachmentRepository> m_attachments;

    LocalStorage *storage() { return &m_facade->storage; }

    // The QVERIFY checks here return from this helper alone. A failure marks the test as failed,
    // but init() carries on.
    void storeExecution(int executionId)
    {
        const ReserveData reserve = attachmentContent(executionId);
        QVERIFY(storage()->saveReserveData(reserve));
        // Every component gets an answered row, so the lookup in storedAnswer() finds an item for
        // all four component ids.
        QList<AnsweredComponentData> rows;
        for (const ComponentData &component : reserve.components)
            rows.append(answeredRow(component));
        QVERIFY(storage()->saveAnsweredChain(
            {AnsweredChainData(1, 0, 1, executionId, QStringLiteral("chain 1"), QString(), QString(), 0, QString())},
            {AnsweredQuestionData(101, 1, 0, executionId, QString(), QString(), false, 1, QString())}, rows));
    }

    // Reads the answer from storage anew on each call, so it shows what was written. The pointer
    // is null when there is no such component.
    QSharedPointer<Answer> storedAnswer(int componentId, int executionId = 5)
    {
        const boost::optional<ComponentItem> item = storage()->getComponentItem(executionId, 1, 0, componentId);
        return item ? item->answer : QSharedPointer<Answer>();
    }

    // Two calls without an argument give the same key and the same path. The photo's place, 55.7
    // and 37.6, differs a little from the device position 55.75 and 37.61, so a test can tell
    // which of the two was stored.
    AttachmentItem addPhoto(const QString &path = QStringLiteral("/media/5/photo/uploads/1_101_11_0.jpg"))
    {
        return m_attachments->addPhotoAttachment(keyOf(galleryId), path, {55.7, 37.6},
                                                 QDateTime::fromSecsSinceEpoch(1700000000));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TemporaryDataFolder>();
        QVERIFY(m_data->isValid());
        DatabaseFixture::freshDatabase();
        m_facade = std::make_unique<Facade>();
        // Holds plain pointers to the storage, the paths and the positions, which all have to
        // outlive it.
        m_attachments = std::make_unique<ComponentAttachmentRepository>(nullptr, storage(), &m_paths, &m_positions);
        m_position.actual = true;
        storeExecution(5);
        storeExecution(6);
    }

    void cleanup()
    {
        // The repository goes first because it points into the facade's storage, and the data
        // folder goes last, after both.
        m_attachments.reset();
        m_facade.reset();
        m_data.reset();
    }

    void photosOfOneKeyAndPathGetTheirOwnIds()
    {
        const AttachmentItem first = addPhoto();
        const AttachmentItem second = addPhoto();
        QVERIFY(first.id > 0);
        // Neither the key nor the path identifies a row; a second photo gets the next id instead
        // of replacing the first.
        QCOMPARE(second.id, first.id + 1);
        QCOMPARE(first.type, ComponentType(ComponentType::Photo));
        QCOMPARE(first.location.coordinates, (QList<double>{55.7, 37.6}));

        const AttachmentItem placeless = m_attachments->addPhotoAttachment(
            keyOf(galleryId), QStringLiteral("/p.jpg"), {}, QDateTime::fromSecsSinceEpoch(1700000000));
        // Without coordinates the whole location stays empty: the time passed in is dropped as
        // well.
        QVERIFY(placeless.location.coordinates.isEmpty());
        QVERIFY(!placeless.location.creationDateTime.isValid());
    }

    void attachingStampsTheAnswer_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<int>("status");
        QTest::newRow("fix of this run") << true << int(GeoStatus::Valid);
        QTest::newRow("no fix yet") << false << int(GeoStatus::Invalid);
    }

    void attachingStampsTheAnswer()
    {
        QFETCH(bool, actual);
        QFETCH(int, status);
        // Set before the attachment is made, because the stamp follows the state of the position
        // source.
        m_position.actual = actual;
        AttachmentItem photo = addPhoto();
        // 230 lies beyond the allowed 150, yet the photo is attached all the same. The check
        // records both numbers and does not block.
        photo.setDistance(230);
        photo.setSize(4096);

        const QList<AttachmentItem> attached = m_attachments->attachToAnswer(keyOf(galleryId), photo);
        QCOMPARE(idsOf(attached), QList<int>{photo.id});
        // The size set on the item passed in has to survive into the returned list.
        QCOMPARE(attached.last().size(), qint64(4096));

        const auto gallery = storedAnswer(galleryId).dynamicCast<GalleryAnswer>();
        QVERIFY(gallery);
        QCOMPARE(gallery->attachmentIds, QList<int>{photo.id});
        QCOMPARE(gallery->photoChecks.size(), 1);
        const PhotoCheckData check = gallery->photoChecks.first();
        QCOMPARE(check.imageId, photo.id);
        QCOMPARE(check.type, QStringLiteral("LocationCheck"));
        QCOMPARE(check.factDistance, 230);
        QCOMPARE(check.targetDistance, 150);
        // The check and the answer's position carry the same time, so one stamp has to serve both.
        QCOMPARE(check.updatedAt, gallery->geoData.timeline);
        // These are the device's coordinates, not the photo's. They are stored in both cases;
        // without a current fix just the status changes.
        QCOMPARE(gallery->geoData.coordinates, (QVector<double>{55.75, 37.61}));
        QCOMPARE(gallery->geoData.status.value(), status);
    }

    void answersWithoutAttachmentIdsTakeNothing()
    {
        const AttachmentItem video = m_attachments->addVideoAttachment(keyOf(videoId), QStringLiteral("/v.mp4"));
        MessageCatcher catcher;
        // A paper templates answer exists but keeps no plain list of attachment ids, so nothing is
        // attached and the cause is logged.
        QVERIFY(m_attachments->attachToAnswer(keyOf(templatesId), video).isEmpty());
        QVERIFY(catcher.contains(QStringLiteral("Can not convert Answer to BaseAttachmentAnswer")));
        QVERIFY(storedAnswer(templatesId).staticCast<PaperTemplatesAnswer>()->templates.isEmpty());

        QVERIFY(m_attachments->attachToAnswer(keyOf(textId), video).isEmpty());
        // No component 99 is stored, so this fails at the lookup, before the kind of answer
        // matters.
        QVERIFY(m_attachments->attachToAnswer(keyOf(99), video).isEmpty());
        QVERIFY(catcher.contains(QStringLiteral("There is no ComponentItem with executionId: 5")));
    }

    void aFileIsAttachedOnlyWhenTheAnswerWasStored()
    {
        const AttachmentItem photo = addPhoto();
        // The answer's write fails as on a full disk.
        QSqlQuery refuse;
        // The trigger makes each insert into the answers table fail, while the attachment rows can
        // still be written. A TEMP trigger belongs to the connection that made it, here the
        // default one, so the test depends on the storage writing through that same connection.
        QVERIFY(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_answers BEFORE INSERT ON answeredcomponentdata "
                                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        MessageCatcher quiet;
        // The empty list is how the caller learns that the answer was not saved; returning the
        // photo's id here would claim a link that is not stored.
        QCOMPARE(m_attachments->attachToAnswer(keyOf(galleryId), photo), QList<AttachmentItem>());
        QVERIFY(storedAnswer(galleryId).dynamicCast<GalleryAnswer>()->attachmentIds.isEmpty());

        // The failure leaves nothing behind that blocks a retry: the same photo can be attached
        // once writing works again.
        QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_answers")));
        QCOMPARE(idsOf(m_attachments->attachToAnswer(keyOf(galleryId), photo)), QList<int>{photo.id});
        QCOMPARE(storedAnswer(galleryId).dynamicCast<GalleryAnswer>()->attachmentIds, QList<int>{photo.id});
    }

    void removingTakesTheIdAndItsCheckOut()
    {
        AttachmentItem first = addPhoto();
        AttachmentItem second = addPhoto();
        QVERIFY(!m_attachments->attachToAnswer(keyOf(galleryId), first).isEmpty());
        QVERIFY(!m_attachments->attachToAnswer(keyOf(galleryId), second).isEmpty());

        // The result is optional: an unset value is distinct from an empty list, which means the
        // removal worked and nothing is left.
        const boost::optional<QList<AttachmentItem>> left = m_attachments->removeAttachment(keyOf(galleryId), first);
        QVERIFY(left);
        QCOMPARE(idsOf(*left), QList<int>{second.id});
        const auto gallery = storedAnswer(galleryId).dynamicCast<GalleryAnswer>();
        QCOMPARE(gallery->attachmentIds, QList<int>{second.id});
        // The check of the removed photo has to go with its id, otherwise the answer would keep a
        // check for an image it no longer has.
        QCOMPARE(gallery->photoChecks.size(), 1);
        QCOMPARE(gallery->photoChecks.first().imageId, second.id);
        QVERIFY(!idsOf(m_attachments->getAttachments(keyOf(galleryId))).contains(first.id));

        // Without its component the row still goes.
        const AttachmentItem stray = m_attachments->addVideoAttachment(keyOf(99), QStringLiteral("/s.mp4"));
        const boost::optional<QList<AttachmentItem>> none = m_attachments->removeAttachment(keyOf(99), stray);
        // Set but empty: there is no answer to update for component 99, and that does not count as
        // a failure.
        QVERIFY(none && none->isEmpty());
        QVERIFY(!idsOf(m_attachments->getAttachments(keyOf(99))).contains(stray.id));
    }

    void serverFilesNeverTakeAnotherFilesId()
    {
        // Execution 5 holds attachment 3.
        for (int i = 0; i < 3; ++i)
            addPhoto(QStringLiteral("/five/%1.jpg").arg(i));
        // The database is new for each test, so the three photos have the ids 1, 2 and 3.
        QCOMPARE(storage()->getLastFileAttachmentId(), 3);
        const AttachmentItem taken = m_attachments->addServerAttachment(
            keyOf(videoId, 6), 3, QStringLiteral("http://h/v.mp4"), ComponentType(ComponentType::Video),
            QStringLiteral("/six/v.mp4"), {}, QDateTime(), 0);
        // The server's id 3 is taken by a photo of execution 5, so the row gets the next free id,
        // 4, and keeps the 3 in serverId.
        QCOMPARE(taken.id, 4);
        QCOMPARE(taken.serverId, 3);
        QCOMPARE(taken.executionId, 6);
        // Execution 5 must be untouched: the same three ids, with id 3 still naming its own file.
        QCOMPARE(idsOf(m_attachments->getAttachments(keyOf(galleryId))), (QList<int>{1, 2, 3}));
        QCOMPARE(m_attachments->getAttachmentsByIds(keyOf(galleryId), {3}).first().fileUrl,
                 QStringLiteral("/five/2.jpg"));

        // An id held by another file of the execution is not taken either.
        const AttachmentItem again = m_attachments->addServerAttachment(
            keyOf(videoId, 6), 4, QStringLiteral("http://h/w.mp4"), ComponentType(ComponentType::Video),
            QStringLiteral("/six/w.mp4"), {}, QDateTime(), 0);
        // Server id 4 collides with the row stored just above, this time within the same
        // execution, and so becomes 5.
        QCOMPARE(again.id, 5);
        // Above every id the server's id is kept, and the same server file fetched again keeps its row.
        const AttachmentItem high = m_attachments->addServerAttachment(
            keyOf(videoId, 6), 40, QStringLiteral("http://h/x.mp4"), ComponentType(ComponentType::Video),
            QStringLiteral("/six/x.mp4"), {}, QDateTime(), 0);
        QCOMPARE(high.id, 40);
        QVERIFY(high.uploaded);
        const AttachmentItem refetched = m_attachments->addServerAttachment(
            keyOf(videoId, 6), 40, QStringLiteral("http://h/x.mp4"), ComponentType(ComponentType::Video),
            QStringLiteral("/six/x2.mp4"), {}, QDateTime(), 0);
        QCOMPARE(refetched.id, 40);
        // The second fetch updates the path in the existing row instead of adding a row 41.
        QCOMPARE(refetched.fileUrl, QStringLiteral("/six/x2.mp4"));
    }

    void aFileFetchedAgainKeepsItsRow()
    {
        // A generated document, never uploaded, whose file went missing.
        const AttachmentItem document = m_attachments->addDocumentAttachment(
            keyOf(videoId), QStringLiteral("/old/doc.pdf"), QStringLiteral("http://h/doc.pdf"));
        QVERIFY(!document.uploaded);
        // The last argument is the id of the row to fill again, and the server id is 0 because the
        // document has none.
        const AttachmentItem fetched = m_attachments->addServerAttachment(
            keyOf(videoId), 0, QStringLiteral("http://h/doc.pdf"), ComponentType(ComponentType::Document),
            QStringLiteral("/new/doc.pdf"), {}, QDateTime(), document.id);
        QCOMPARE(fetched.id, document.id);
        QCOMPARE(fetched.fileUrl, QStringLiteral("/new/doc.pdf"));
        // Fetching the file does not make it an uploaded one; the row has to stay marked as not
        // sent.
        QVERIFY(!fetched.uploaded);
        QCOMPARE(fetched.serverId, 0);
        QCOMPARE(fetched.serverUrl, QStringLiteral("http://h/doc.pdf"));
        // One row before and one after: the fetch changed the path in place.
        QCOMPARE(m_attachments->getAttachments(keyOf(videoId)).size(), 1);
    }

    /** A stored row naming the file, on the server when uploaded; gives the row. */
    AttachmentItem storedRow(int kind, const QString &path, bool uploaded)
    {
        // Qt Test runs private slots that take no arguments and return void, so this helper is not
        // run as a test although it stands among them.
        AttachmentItem row;
        row.fileUrl = path;
        row.type = ComponentType(kind);
        row.executionId = 5;
        row.componentId = galleryId;
        row.fromServer = uploaded;
        row.serverUrl = uploaded ? QStringLiteral("http://h/1.bin") : QString();
        // Callers check that the id is above zero before they go on.
        row.id = storage()->addFileAttachment(row);
        return row;
    }

    void aNameARowStillNamesIsNeverGivenOut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("uploaded");

        const QList<QPair<int, QString>> kinds = {{ComponentType::Photo, QStringLiteral("jpg")},
                                                  {ComponentType::Audio, QStringLiteral("wav")},
                                                  {ComponentType::Video, QStringLiteral("mp4")},
                                                  {ComponentType::Document, QStringLiteral("pdf")}};
        // Four kinds, each sent and not sent, make eight cases.
        for (const auto &kind : kinds) {
            QTest::addRow("%s, sent, its file gone with the media", qPrintable(kind.second))
                << kind.first << kind.second << true;
            QTest::addRow("%s, not sent, its file gone", qPrintable(kind.second)) << kind.first << kind.second << false;
        }
    }

    /**
     * A row keeps its path after its file is gone (the media folder emptied after a send): a new file of the same
     * answer gets a name of its own, in the usual format with the millisecond, and no file is deleted while a row
     * still names it.
     */
    void aNameARowStillNamesIsNeverGivenOut()
    {
        QFETCH(int, kind);
        QFETCH(QString, extension);
        QFETCH(bool, uploaded);
        const ComponentIdItem key = keyOf(galleryId);

        const ComponentType type(kind);
        const QString usual = m_paths.componentAttachmentFilePath(key, true, type, extension);
        QCOMPARE(QFileInfo(usual).fileName(), QStringLiteral("1_101_11_0.") + extension);
        // The row names the usual path, but no file is written there. The next name therefore has
        // to avoid it because of the row alone.
        const AttachmentItem old = storedRow(kind, usual, uploaded);
        QVERIFY(old.id > 0);

        const QString next = m_paths.componentAttachmentFilePath(key, true, type, extension);
        QVERIFY2(next != usual, qPrintable(next));
        // Just the file name changes; the folder stays the same.
        QCOMPARE(QFileInfo(next).absolutePath(), QFileInfo(usual).absolutePath());
        // The pattern wants the usual name, an underscore, digits and the extension, such as
        // 1_101_11_0_1700000000123.jpg.
        QVERIFY2(QRegularExpression(QStringLiteral("^1_101_11_0_\\d+\\.") + extension + QLatin1Char('$'))
                     .match(QFileInfo(next).fileName())
                     .hasMatch(),
                 qPrintable(next));
        QVERIFY(writeFile(next));
        const AttachmentItem taken = storedRow(kind, next, false);
        QVERIFY(taken.id > 0);
        // Neither name is given out again, with a file there or without one.
        const QString third = m_paths.componentAttachmentFilePath(key, true, type, extension);
        // By now the first name has a row without a file and the second has both, so the two
        // situations are covered at once.
        QVERIFY(third != usual && third != next);

        // A file a row names stays, whichever row is removed; it goes with the last one.
        QVERIFY(!m_paths.removeUnnamedFile(next));
        QVERIFY(QFileInfo::exists(next));
        // The old row names the first path, so deleting it must not free the second, which still
        // has a row of its own.
        QVERIFY(storage()->deleteFileAttachment(old));
        QVERIFY(!m_paths.removeUnnamedFile(next));
        QVERIFY(QFileInfo::exists(next));
        QVERIFY(storage()->deleteFileAttachment(taken));
        // With its last row gone the file can be deleted, and the return value now says so.
        QVERIFY(m_paths.removeUnnamedFile(next));
        QVERIFY(!QFileInfo::exists(next));
    }

    /**
     * The settle after a send empties the execution's media folder: a file the server holds goes (it is fetched again
     * from its address), one a row names that the server has not got stays, and one no row names goes.
     */
    void theSettleKeepsTheFilesTheServerHasNot()
    {
        const ComponentIdItem key = keyOf(galleryId);
        const int photo = ComponentType::Photo;
        const ComponentType photoType(ComponentType::Photo);
        const QString sent = m_paths.componentAttachmentFilePath(key, true, photoType, QStringLiteral("jpg"));
        QVERIFY(writeFile(sent));
        QVERIFY(storedRow(photo, sent, true).id > 0);
        // Asked for after the first file and its row exist; asked earlier, it could give the same
        // path, and the two cases would share one file.
        const QString unsent = m_paths.componentAttachmentFilePath(key, true, photoType, QStringLiteral("jpg"));
        QVERIFY(writeFile(unsent));
        QVERIFY(storedRow(photo, unsent, false).id > 0);
        // Lies in the same folder as the other two, so nothing but the missing row sets it apart.
        const QString stray = QFileInfo(unsent).absoluteDir().filePath(QStringLiteral("stray.jpg"));
        QVERIFY(writeFile(stray));

        m_paths.removeExecutionMedia(5);
        QVERIFY(!QFileInfo::exists(sent));
        // The file the server has not got may be the sole copy, so the clean-up has to go file by
        // file and cannot drop the whole folder.
        QVERIFY(QFileInfo::exists(unsent));
        QVERIFY(!QFileInfo::exists(stray));
    }
};

TELVARION_TEST(ComponentAttachmentRepositoryTest)
#include "ComponentAttachmentRepositoryTest.moc"
