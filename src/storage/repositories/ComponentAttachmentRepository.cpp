/*
 * Stores the files of an answer in two places, as attachment rows in LocalStorage and as ids
 * inside the answer of a ComponentItem, and changes both under one SqlTransaction. The calls that
 * add a file to an answer pass a lambda to storeAndAttach, which runs it to add the row, drops
 * files that are lost for good, puts the new id into the answer, reports the write through
 * followWrite and commits last. Removal takes the reverse way through removeFromAnswer, which the
 * replacement of lost files uses too. Each step loads the ComponentItem again, so it builds on
 * what the step before it saved. Failure comes back as an empty list, an item with id 0 or
 * boost::none, and the early return skips the commit.
 */
#include "ComponentAttachmentRepository.h"

#include "engine/answers/ComponentItem.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "engine/answers/attachments/BaseAttachmentAnswer.h"
#include "engine/answers/attachments/GalleryAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/PositionRepository.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

// Goes into every PhotoCheckData that addAttachmentId makes, so it is saved as part of the gallery
// answer.
const QString locationCheckType = QStringLiteral("LocationCheck");

// The gate in addAttachmentId: an answer of a type not listed here is left unsaved. A type added
// here must also be castable to BaseAttachmentAnswer, and needs its own case in removeFromAnswer,
// or its ids would stay in the answer after the row is deleted.
bool isAttachmentAnswer(int typeId)
{
    switch (typeId) {
    case Answer::Gallery:
    case Answer::Video:
    case Answer::Audio:
    case Answer::FileDocument:
    case Answer::PaperTemplates:
        return true;
    default:
        return false;
    }
}

// Also logged when the item was found but holds no answer, or not the audio answer the caller
// needs.
void warnMissingItem(const ComponentIdItem &key)
{
    qWarning() << "There is no ComponentItem with executionId:" << key.executionId;
}

/**
 * A file of an answer that no road can send any more: gone from the phone (or left empty), and neither on the server
 * nor fetchable from it.
 */
bool isGoneForGood(const AttachmentItem &row)
{
    // Either sign of the server is enough to keep the row: a file with an address can be fetched
    // again even when the phone has lost it.
    if (row.isOnServer() || !row.serverUrl.isEmpty())
        return false;
    // isFile() is false for a missing path and for a directory. A file of 0 bytes counts as gone,
    // one of 1 byte does not.
    const QFileInfo file(row.fileUrl);
    return row.fileUrl.isEmpty() || !file.isFile() || file.size() == 0;
}

// Gives a copy of the first match, or a default AttachmentItem when nothing matches.
// storeAndAttach recognises that default by its id of 0, so callers need no separate flag for
// failure.
AttachmentItem firstWith(const QList<AttachmentItem> &items, const std::function<bool(const AttachmentItem &)> &match)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), match);
    return found == items.cend() ? AttachmentItem() : *found;
}

} // namespace

// The pointers are kept as given and never deleted here, so the objects behind them must outlive
// their use through this repository.
ComponentAttachmentRepository::ComponentAttachmentRepository(ApiRepository *api, LocalStorage *storage,
                                                             FilePathsRepository *paths,
                                                             PositionRepository *positions)
    : m_api(api)
    , m_storage(storage)
    , m_paths(paths)
    , m_positions(positions)
{
}

AttachmentItem ComponentAttachmentRepository::addPhotoAttachment(const ComponentIdItem &key, const QString &localPath,
                                                                 const QList<double> &coordinates,
                                                                 const QDateTime &creationTime)
{
    AttachmentItem item;
    item.fileUrl = localPath;
    item.type = ComponentType(ComponentType::Photo);
    // With only one of the two given, the item keeps its default location.
    if (!coordinates.isEmpty() && creationTime.isValid())
        item.location = AttachmentLocation(coordinates, creationTime);
    return addLocalAttachment(key, item);
}

QList<AttachmentItem> ComponentAttachmentRepository::addPhotoToAnswer(const ComponentIdItem &key,
                                                                      const QString &localPath,
                                                                      const QList<double> &coordinates,
                                                                      const QDateTime &creationTime, int distance)
{
    // The lambda captures by reference, which holds because storeAndAttach runs it before
    // returning and does not keep it.
    return storeAndAttach(key, [&] {
        AttachmentItem photo = addPhotoAttachment(key, localPath, coordinates, creationTime);
        // Set on the returned copy, after the row was written. It travels with the item to
        // attachToAnswer, which passes it on to the photo check of a gallery answer.
        photo.setDistance(distance);
        return photo;
    });
}

QList<AttachmentItem> ComponentAttachmentRepository::addVideoToAnswer(const ComponentIdItem &key,
                                                                      const QString &localPath)
{
    return storeAndAttach(key, [&] { return addVideoAttachment(key, localPath); });
}

QList<AttachmentItem> ComponentAttachmentRepository::addAudioToAnswer(const ComponentIdItem &key,
                                                                      const QString &localPath)
{
    return storeAndAttach(key, [&] { return addAudioAttachment(key, localPath); });
}

QList<AttachmentItem> ComponentAttachmentRepository::addAudioToAnswer(const ComponentIdItem &key,
                                                                      const QString &localPath, qint64 shortestMs,
                                                                      qint64 longestMs)
{
    // Spans both saves, that of the file and that of the limits. Without it a failed second save
    // would leave a recording attached to an answer that lacks its limits.
    SqlTransaction transaction;
    const QList<AttachmentItem> attached = addAudioToAnswer(key, localPath);
    if (attached.isEmpty())
        return {};
    // Read after the shorter overload has saved and followed its own write, so this revision
    // stands only for the write of the limits below.
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    // Loaded after the file was attached, so the answer already names the new id. Saving a copy
    // taken earlier would write the answer back without it.
    const boost::optional<ComponentItem> item =
        m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    // A cast of a null answer gives null as well, so an item without an answer and one with an
    // answer of another class both end in the warning.
    const QSharedPointer<AudioAnswer> audio = item ? item->answer.dynamicCast<AudioAnswer>() : nullptr;
    if (!audio) {
        warnMissingItem(key);
        return {};
    }
    audio->setDurationLimits(shortestMs, longestMs);
    if (!m_storage->saveAnswer(key, audio))
        return {};
    followWrite(key, before);
    if (!transaction.commit())
        return {};
    // Built before the limits were set, and still right: they change the answer, not the
    // attachment rows.
    return attached;
}

QList<AttachmentItem> ComponentAttachmentRepository::addDocumentToAnswer(const ComponentIdItem &key,
                                                                         const QString &localPath,
                                                                         const QString &serverUrl, qint64 size)
{
    return storeAndAttach(key, [&] {
        AttachmentItem document = addDocumentAttachment(key, localPath, serverUrl);
        // Carried by the item only: attachToAnswer copies it to the last attachment of the result.
        document.setSize(size);
        return document;
    });
}

QList<AttachmentItem> ComponentAttachmentRepository::storeAndAttach(const ComponentIdItem &key,
                                                                    const std::function<AttachmentItem()> &store)
{
    // A row that no answer names would still be uploaded: the row and its id in the answer go together.
    SqlTransaction transaction;
    // Must be read before store() runs, since followWrite needs the revision from before the first
    // write of this change.
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    const AttachmentItem stored = store();
    if (stored.id == 0) {
        qWarning() << "The file of" << key << "was not stored";
        return {};
    }
    // Done before attaching, so that the ids attachToAnswer loads, and the list it returns, are
    // already free of the lost files.
    if (!replaceGoneFiles(key, stored.id))
        return {};
    const QList<AttachmentItem> attached = attachToAnswer(key, stored);
    if (attached.isEmpty())
        return {};
    followWrite(key, before);
    if (!transaction.commit())
        return {};
    return attached;
}

bool ComponentAttachmentRepository::replaceGoneFiles(const ComponentIdItem &key, int newId)
{
    // Taken before the new id is attached, so the ids looked through below are those of the
    // earlier files.
    const boost::optional<ComponentItem> item =
        m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    const QSharedPointer<BaseAttachmentAnswer> answer =
        item && item->answer ? item->answer.dynamicCast<BaseAttachmentAnswer>() : nullptr;
    // Nothing to replace is no failure: attachToAnswer comes next and decides whether the answer
    // can take a file.
    if (!answer)
        return true;
    // A file the answer names and the phone lost (a video picked from the gallery and deleted there) stops every
    // Send of the execution, whose words ask for the file to be attached again: the file attached now takes its place.
    for (const AttachmentItem &row : m_storage->getFileAttachmentsByIds(key.executionId, answer->attachmentIds)) {
        // Rows of another component are left alone even if this answer names them. For an answer
        // with ids 4 and 7 and a new row 9, where 4 is lost for good and 7 is still on the phone,
        // 4 is taken out here and attaching then gives 7 and 9.
        if (row.id == newId || row.componentId != key.componentId || !isGoneForGood(row))
            continue;
        qInfo() << "File" << row.id << "of" << key << "is gone from the phone: the file attached now replaces it";
        // Tests whether there is a result, not whether it has entries: taking out the only file
        // gives an empty list, which is success. Each call loads and saves the answer anew, so the
        // copy held here goes stale and must not be saved after the loop.
        if (!removeFromAnswer(key, row))
            return false;
    }
    return true;
}

// Called after the answer is saved and before the caller commits. Without a known revision it does
// nothing, and a failure to follow is only logged: the change of the files is still committed.
void ComponentAttachmentRepository::followWrite(const ComponentIdItem &key, const boost::optional<qint64> &before,
                                                const QList<int> &removedServerIds) const
{
    // Not followed, the execution only counts as written to otherwise: its Send then sends the phone's answers.
    if (before && !NewerServerCopies::followFiles(key, *before, removedServerIds, {}))
        qWarning() << "The files of" << key << "are not kept apart from the content the server holds newer";
}

AttachmentItem ComponentAttachmentRepository::addVideoAttachment(const ComponentIdItem &key, const QString &localPath)
{
    AttachmentItem item;
    item.fileUrl = localPath;
    item.type = ComponentType(ComponentType::Video);
    return addLocalAttachment(key, item);
}

AttachmentItem ComponentAttachmentRepository::addAudioAttachment(const ComponentIdItem &key, const QString &localPath)
{
    AttachmentItem item;
    item.fileUrl = localPath;
    item.type = ComponentType(ComponentType::Audio);
    return addLocalAttachment(key, item);
}

// A document stored with a server address never counts as lost in isGoneForGood, even when its
// local file is missing, so replaceGoneFiles keeps it.
AttachmentItem ComponentAttachmentRepository::addDocumentAttachment(const ComponentIdItem &key,
                                                                    const QString &localPath,
                                                                    const QString &serverUrl)
{
    AttachmentItem item;
    item.fileUrl = localPath;
    item.serverUrl = serverUrl;
    item.type = ComponentType(ComponentType::Document);
    return addLocalAttachment(key, item);
}

// Takes the item by value, because the fields that tie it to the execution and component are
// filled in here and the caller's copy stays as it was. The result is the row read back from
// storage, or a default item when it cannot be found there.
AttachmentItem ComponentAttachmentRepository::addLocalAttachment(const ComponentIdItem &key, AttachmentItem item)
{
    item.executionId = key.executionId;
    item.componentId = key.componentId;
    item.fromServer = false;
    item.sExecutionId = key.sExecutionId;
    const int newId = m_storage->addFileAttachment(item);
    // Several files of one answer may share a path: the id tells this one apart.
    return firstWith(m_storage->getFileAttachments(key.executionId), [&](const AttachmentItem &stored) {
        return stored.fileUrl == item.fileUrl && stored.componentId == key.componentId && stored.id == newId;
    });
}

AttachmentItem ComponentAttachmentRepository::addServerAttachment(const ComponentIdItem &key, int serverId,
                                                                  const QString &serverUrl,
                                                                  const ComponentType &type,
                                                                  const QString &localPath,
                                                                  const QList<double> &coordinates,
                                                                  const QDateTime &creationTime, int localId)
{
    // Holds the rows of this execution only. A localId that belongs to another execution is
    // therefore not found, and the file gets a new row under an id chosen by serverAttachmentId.
    const QList<AttachmentItem> stored = m_storage->getFileAttachments(key.executionId);
    const auto known = std::find_if(stored.cbegin(), stored.cend(),
                                    [localId](const AttachmentItem &row) { return row.id == localId; });
    int savedId = localId;
    // 0 means that the caller names no row, so it is never looked up as an id.
    if (localId != 0 && known != stored.cend()) {
        // A missing file fetched again: only its place on the phone changes. The facade stores the
        // from-server flag as the uploaded column, so carry the row's uploaded state there.
        AttachmentItem row = *known;
        row.fileUrl = localPath;
        // The address the server gives the file now is where it is fetched from next.
        if (!serverUrl.isEmpty())
            row.serverUrl = serverUrl;
        row.fromServer = row.uploaded;
        // The server's file put back where the phone shows it is no write of the inspector's: nothing waits for a
        // Send because of it.
        SqlTransaction transaction;
        // The save must succeed before the commit is tried; if either fails, the caller gets a
        // default item.
        if (!UnsentExecutions::writeDerived(key.executionId, [&] { return m_storage->saveFileAttachment(row); })
            || !transaction.commit())
            return {};
    } else {
        const AttachmentItem item(serverAttachmentId(key, localId, serverId), localPath, serverUrl, type, serverId,
                                  key.executionId, true, false, true, key.componentId,
                                  AttachmentLocation(coordinates, creationTime), 0, -1, key.sExecutionId);
        if (!m_storage->saveFileAttachment(item))
            return {};
        // The row may have been given another id than localId or serverId, and the lookup below
        // has to use that one.
        savedId = item.id;
    }
    // The path is compared as well as the id, so a row that still has its old path is not reported
    // as updated.
    return firstWith(m_storage->getFileAttachments(key.executionId), [&](const AttachmentItem &row) {
        return row.id == savedId && row.fileUrl == localPath;
    });
}

// Suppose the last id is 40 and no localId is given. Server id 900 is above it and is used as it
// is. Server id 25 gives 41, unless row 25 of this execution already has server id 25: then it is
// the same file and 25 is used again. A localId of 12 that gets this far gives 41.
int ComponentAttachmentRepository::serverAttachmentId(const ComponentIdItem &key, int localId, int serverId) const
{
    // Ids are shared by every execution: the id asked for may already name another file.
    const int lastId = m_storage->getLastFileAttachmentId();
    const int wanted = localId != 0 ? localId : serverId;
    // Relies on the last id being the highest in use: anything above it cannot name another file.
    if (wanted > lastId)
        return wanted;
    if (localId == 0) {
        const QList<AttachmentItem> stored = m_storage->getFileAttachments(key.executionId);
        // Both ids have to match. A row that merely has this number as its local id is a different
        // file, and saving under its id would mix the two.
        const bool sameFile = std::any_of(stored.cbegin(), stored.cend(), [serverId](const AttachmentItem &row) {
            return row.id == serverId && row.serverId == serverId;
        });
        if (sameFile)
            return serverId;
    }
    return lastId + 1;
}

AnswerGeoData ComponentAttachmentRepository::positionStamp() const
{
    const DevicePosition position = currentPosition();
    // Without an actual fix the coordinates are still written, and only the status marks them as
    // not valid.
    const GeoStatus status(position.isActual ? GeoStatus::Valid : GeoStatus::Invalid);
    // The clock gives milliseconds and the stamp takes whole seconds, the rest being cut off:
    // 1700000000999 becomes 1700000000.
    return AnswerGeoData({position.latitude, position.longitude}, QDateTime::currentMSecsSinceEpoch() / 1000,
                         static_cast<float>(position.horizontalAccuracy), static_cast<float>(position.groundSpeed),
                         status);
}

QList<AttachmentItem> ComponentAttachmentRepository::attachToAnswer(const ComponentIdItem &key,
                                                                    const AttachmentItem &attachment)
{
    // The distance and the size come from the item passed in, not from the stored row, so a caller
    // sets them on the item before this call.
    const QList<int> ids = addAttachmentId(key, attachment.id, positionStamp(), attachment.distance());
    QList<AttachmentItem> result = m_storage->getFileAttachmentsByIds(key.executionId, ids);
    // Changes the returned copy only. addAttachmentId appends the new id at the end, so the last
    // entry is taken to be the new file.
    if (!result.isEmpty())
        result.last().setSize(attachment.size());
    return result;
}

// Changes the loaded answer step by step and writes it with the one saveAnswer at the end. Each
// earlier return leaves the stored answer untouched, its position stamp included. It opens no
// transaction of its own: storeAndAttach supplies the one that binds the id to its row.
QList<int> ComponentAttachmentRepository::addAttachmentId(const ComponentIdItem &key, int attachmentId,
                                                          const AnswerGeoData &geo, int distance)
{
    const boost::optional<ComponentItem> item =
        m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item || !item->answer) {
        warnMissingItem(key);
        return {};
    }
    const QSharedPointer<Answer> answer = item->answer;
    answer->geoData = geo;
    const int typeId = answer->typeId();
    if (!isAttachmentAnswer(typeId))
        return {};

    // A gallery answer holds a check entry for each photo attached here, under the same id.
    // removeFromAnswer takes the entry out together with the id, so the two lists have to change
    // together.
    if (typeId == Answer::Gallery) {
        answer.staticCast<GalleryAnswer>()->photoChecks.append(PhotoCheckData(
            attachmentId, geo.timeline, locationCheckType, distance, item->warning.distanceToExecution));
    }
    // The type id tells what the answer should be, the cast whether the object really has an id
    // list. It comes before the save, so a photo check added above is not stored without its id.
    const QSharedPointer<BaseAttachmentAnswer> attachments = answer.dynamicCast<BaseAttachmentAnswer>();
    if (!attachments) {
        qWarning() << "Can not convert Answer to BaseAttachmentAnswer";
        return {};
    }
    // No look for duplicates is made, and removal takes out one occurrence, so an id should be
    // attached only once.
    attachments->attachmentIds.append(attachmentId);
    if (!m_storage->saveAnswer(key, answer)) {
        qWarning() << "The answer of" << key << "was not saved: file" << attachmentId << "is not attached";
        return {};
    }
    return attachments->attachmentIds;
}

boost::optional<QList<AttachmentItem>> ComponentAttachmentRepository::removeAttachment(
    const ComponentIdItem &key, const AttachmentItem &attachment)
{
    SqlTransaction transaction;
    // Read before the row and the answer change, as in storeAndAttach.
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    // A rendered document (printed forms) is the server's own, and no file row holds it: the answer's documents tell
    // which went. A file row's id is the phone's, and an id of the server's documents may name another answer's row.
    const QList<int> documentsBefore = m_storage->namedDocumentIds(key);
    // Either sign is enough: the type of the attachment, or an answer that already names
    // documents. It decides how the removed server id is found: by comparing the documents before
    // and after, or from the file row.
    const bool namesDocuments = attachment.type.namesDocuments() || !documentsBefore.isEmpty();
    // The server's id of the file taken out, as stored: a join of the server's copy leaves that file out too.
    const QList<AttachmentItem> stored =
        namesDocuments ? QList<AttachmentItem>() : m_storage->getFileAttachmentsByIds(key.executionId, {attachment.id});
    // The row has to be read before removeFromAnswer deletes it, as its server id could not be
    // looked up afterwards. 0 stands for no row found.
    const int serverId = stored.isEmpty() ? 0 : stored.first().serverId;
    // Its transaction covers the row and the answer; the one opened above adds followWrite to the
    // same unit.
    const boost::optional<QList<AttachmentItem>> left = removeFromAnswer(key, attachment);
    if (!left)
        return boost::none;
    if (namesDocuments) {
        QList<int> removed;
        const QList<int> documentsAfter = m_storage->namedDocumentIds(key);
        // Whatever was named before and is missing now was removed: with 3, 5 and 8 before and 3
        // and 8 after, the list is 5. If nothing matched in the answer, it stays empty.
        for (const int id : documentsBefore) {
            if (!documentsAfter.contains(id))
                removed << id;
        }
        followWrite(key, before, removed);
    } else {
        followWrite(key, before, {serverId});
    }
    if (!transaction.commit())
        return boost::none;
    return left;
}

boost::optional<QList<AttachmentItem>> ComponentAttachmentRepository::removeFromAnswer(const ComponentIdItem &key,
                                                                                       const AttachmentItem &attachment)
{
    // The row goes only with its id in the answer: an answer naming a deleted row fails every upload.
    SqlTransaction transaction;
    // Deleting first is harmless to the answer: when a later step fails, the function returns
    // without committing and the row stays.
    if (!m_storage->deleteFileAttachment(attachment)) {
        qWarning() << "File" << attachment.id << "of" << key << "was not removed";
        return boost::none;
    }
    const boost::optional<ComponentItem> item =
        m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item || !item->answer) {
        warnMissingItem(key);
        // No answer names the row: it goes alone.
        if (!transaction.commit())
            return boost::none;
        // An empty list means that the removal succeeded and nothing is left, while boost::none
        // means that it failed. Callers rely on the difference.
        return QList<AttachmentItem>();
    }
    const QSharedPointer<Answer> answer = item->answer;
    // Reaches storage only in the branches below that save the answer.
    answer->geoData = positionStamp();

    switch (answer->typeId()) {
    case Answer::Gallery:
        // Only a gallery has photo checks. Its ids are then handled like those of the other file
        // answers, hence the fall through.
        answer.staticCast<GalleryAnswer>()->removePhotoCheck(attachment.id);
        Q_FALLTHROUGH();
    case Answer::Video:
    case Answer::Audio:
    case Answer::FileDocument: {
        // A reference into the answer, so removing the id changes what saveAnswer writes, and the
        // same list then selects the rows to return.
        QList<int> &ids = answer.staticCast<BaseAttachmentAnswer>()->attachmentIds;
        ids.removeOne(attachment.id);
        // The commit is tried only after a successful save, so the deleted row is never committed
        // while the stored answer still names it.
        if (!m_storage->saveAnswer(key, answer) || !transaction.commit()) {
            qWarning() << "The answer of" << key << "was not saved: file" << attachment.id << "stays attached";
            return boost::none;
        }
        return m_storage->getFileAttachmentsByIds(key.executionId, ids);
    }
    case Answer::PaperTemplates: {
        QList<PaperTemplateItem> &templates = answer.staticCast<PaperTemplatesAnswer>()->templates;
        // These documents are entries of the answer itself. Both the id and the address must
        // match, the address being carried in the attachment's fileUrl. With no match the answer
        // is still saved, with its new position stamp.
        const auto found = std::find_if(templates.begin(), templates.end(), [&](const PaperTemplateItem &entry) {
            return entry.id == attachment.id && entry.url == attachment.fileUrl;
        });
        if (found != templates.end())
            templates.erase(found);
        if (!m_storage->saveAnswer(key, answer) || !transaction.commit()) {
            qWarning() << "The answer of" << key << "was not saved: document" << attachment.id << "stays attached";
            return boost::none;
        }
        // Returns the rows of the whole execution, not a selection by the ids of this answer as
        // the branch above does.
        return m_storage->getFileAttachments(key.executionId);
    }
    // Other answers have no file list to change, so only the deletion of the row is committed and
    // the answer is not saved.
    default:
        if (!transaction.commit())
            return boost::none;
        return QList<AttachmentItem>();
    }
}

QList<AttachmentItem> ComponentAttachmentRepository::getAttachments(const ComponentIdItem &key) const
{
    // Only the execution id of the key is used, so files of its other components are in the list
    // too.
    return m_storage->getFileAttachments(key.executionId);
}

QList<AttachmentItem> ComponentAttachmentRepository::getAttachmentsByIds(const ComponentIdItem &key,
                                                                         const QList<int> &ids) const
{
    // The component in the key does not narrow the result: the ids alone select within the
    // execution.
    return m_storage->getFileAttachmentsByIds(key.executionId, ids);
}

DevicePosition ComponentAttachmentRepository::currentPosition() const
{
    return m_positions->currentPosition();
}

bool ComponentAttachmentRepository::writeFileExifTag(const QString &path, const QByteArray &ifdName,
                                                     const QByteArray &tagName, const QByteArray &value) const
{
    // Changing tags changes the content of the file, so an MD5 taken earlier no longer fits it.
    // Neither the attachment row nor the answer is touched here.
    return m_paths->writeFileExifTag(path, ifdName, tagName, value);
}

bool ComponentAttachmentRepository::removeFileExifTag(const QString &path, const QByteArray &ifdName,
                                                      const QByteArray &tagName) const
{
    return m_paths->removeFileExifTag(path, ifdName, tagName);
}

QByteArray ComponentAttachmentRepository::fileMd5(const QString &path) const
{
    return m_paths->fileMd5(path);
}
