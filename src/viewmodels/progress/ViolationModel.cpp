/*
 * Holds the one violation shown on a card, groups its documents by status title, and sends
 * uploads, comments, removals and the fix confirmation to the interactor. The attachment getters
 * read a grouped copy of the documents by group name and index, so code that changes the documents
 * calls updateAttachmentGroups afterwards. Replies come back later and carry the violation's id
 * and the session number of their start. One for the violation on screen changes it, one for
 * another violation waits in m_unshown until setViolation brings that violation up, and one from
 * before the last clear changes nothing. m_underWay counts the additions and edits still
 * unanswered, so that their placeholders can be rebuilt when a violation is set again.
 */
#include "ViolationModel.h"

#include "common/constants/Titles.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FileUtils.h"
#include "common/utils/FormatUtils.h"
#include "device/track/IGeoTrackModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "storage/settings/SignInSession.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
const QString kUploaded = QStringLiteral("uploaded");
// Group for a status that has no title. attachmentsGroupNames offers such a group only if the
// title order lists this name too.
const QString kUndefinedGroup = QStringLiteral("Не определен");
// Limit in bytes, with a megabyte taken as 1,000,000. The tests use a strict comparison, so a file
// of exactly 6,000,000 bytes passes and one of 6,000,001 is refused.
const qint64 kLargestAttachment = 6000000;

QString groupName(const QString &status)
{
    return ViolationTitles::attachmentStatusTitles.value(status, kUndefinedGroup);
}

const QStringList &offeredGroupNames()
{
    return ViolationTitles::attachmentStatusTitleOrder;
}

// The two empty ids together with the uploaded status mark an entry as a placeholder. A document
// that has an id is not taken for one, even with the same status.
bool isPlaceholder(const ServerViolationDocumentData &document)
{
    return document.id.isEmpty() && document.violationId.isEmpty() && document.status == kUploaded;
}

// Both ids stay unset, because isPlaceholder recognises the entry by that. The uploaded status
// places it in the same group as documents already uploaded.
ServerViolationDocumentData uploadingPlaceholder()
{
    ServerViolationDocumentData placeholder;
    placeholder.status = kUploaded;
    placeholder.description = QStringLiteral("Идет загрузка файла...");
    placeholder.erknmId = boost::none;
    placeholder.author = boost::none;
    placeholder.inspectionResult = boost::none;
    placeholder.sentAt = boost::none;
    placeholder.receivedAt = boost::none;
    placeholder.rejectedAt = boost::none;
    return placeholder;
}

// An unset time becomes an invalid QDateTime, so the getters need no separate answer for "not
// yet".
QDateTime optionalTime(const boost::optional<QDateTime> &time)
{
    return time ? *time : QDateTime();
}
} // namespace

ViolationModel::ViolationModel(InfoConnectionsModel *infoConnectionsModel,
                               NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                               InjunctionsListInteractor *interactor, IGeoTrackModel *videoTrackModel)
    : m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_interactor(interactor)
    , m_videoTrackModel(videoTrackModel)
{
    // Known by name, so that the type travels through queued and meta-object calls.
    qRegisterMetaType<ViolationModel::AttachmentType>("ViolationModel::AttachmentType");
    // Queued: the card forgets the previous sign-in first, and an account switch brings the owner's files back.
    if (m_interactor && m_interactor->session())
        connect(m_interactor->session(), &SignInSession::renewed, this, &ViolationModel::resendKeptUploads,
                Qt::QueuedConnection);
    // An upload the server took after its card was forgotten is told to its owner in words.
    if (m_interactor) {
        // The interactor keeps the callback, so it captures a guarded pointer rather than this:
        // once the model is destroyed the pointer reads null and the message is dropped.
        const QPointer<ViolationModel> self(this);
        m_interactor->setNotice([self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showInfoMessageUi(message);
        });
    }
}

// Runs when the session is renewed. These uploads did not go through startOperation in this
// session, so they have no placeholder and no count, and the replies compare the session
// themselves instead of calling endOperation.
void ViolationModel::resendKeptUploads()
{
    const int session = m_session;
    m_interactor->resendKept(
        [this, session](const ServerViolationDocumentData &document) {
            if (session != m_session)
                return;
            if (holds(document.violationId)) {
                putDocument(document);
                updateAttachmentGroups();
            } else {
                // The document belongs to a violation that is not on screen: settle adds it when
                // that violation is set.
                m_unshown[document.violationId].arrived.append(document);
            }
            m_infoConnectionsModel->showInfoMessageUi(
                tr("Подтверждающий материал «%1», не отправленный до окончания прошлого входа, отправлен.")
                    .arg(document.file ? document.file->filename : document.description));
        },
        [this, session](const QString &message) {
            if (session == m_session)
                m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

// Replaces the shown violation, or shows none. The given copy is first brought up to date with the
// replies that came while the violation was off screen, then the groups are rebuilt and the
// signals sent, and the refusals kept for it are told last.
void ViolationModel::setViolation(const boost::optional<ServerViolationData> &violation)
{
    m_violation = violation;
    QStringList refusals;
    if (m_violation) {
        // Read before settle, which takes the whole m_unshown entry, refusals included, out of the
        // hash.
        refusals = m_unshown.value(m_violation->id).refusals;
        settle(*m_violation);
    }
    updateAttachmentGroups();
    emit isEditableViolationChanged();
    emit violationsInfoUpdated();
    // Told on the card of the violation they belong to.
    for (const QString &refusal : qAsConst(refusals))
        m_infoConnectionsModel->showErrorMessageUi(refusal);
}

// Brings a copy of a violation in line with what replies have already told. With documents A and
// B, arrived B' and C, removed A and one operation under way, B' replaces B, C is appended, A goes
// and one placeholder follows: B', C, placeholder.
void ViolationModel::settle(ServerViolationData &violation)
{
    QList<ServerViolationDocumentData> &documents = violation.documents;
    // Placeholders the copy brought along go first, since the loop at the end adds one for each
    // operation counted now; keeping the old ones would show an upload twice.
    documents.erase(std::remove_if(documents.begin(), documents.end(), isPlaceholder), documents.end());
    // Taken out, not just read, so that the same changes are not applied again to a later copy.
    const Unshown unshown = m_unshown.take(violation.id);
    for (const ServerViolationDocumentData &document : unshown.arrived) {
        auto same = std::find_if(documents.begin(), documents.end(),
                                 [&document](const ServerViolationDocumentData &held) { return held.id == document.id; });
        if (same != documents.end())
            *same = document;
        else
            documents.append(document);
    }
    // Removals come after arrivals: a document that was both added or edited and then removed ends
    // up absent.
    for (const QString &id : unshown.removed) {
        documents.erase(std::remove_if(documents.begin(), documents.end(),
                                       [&id](const ServerViolationDocumentData &held) { return held.id == id; }),
                        documents.end());
    }
    // An id without an entry gives 0, so nothing is appended and no entry is created.
    for (int i = 0; i < m_underWay.value(violation.id); ++i)
        documents.append(uploadingPlaceholder());
}

// Forgets everything held for the violations. The raised session number makes the replies still to
// come stale, which is why the counts can be dropped here without waiting for them.
void ViolationModel::clear()
{
    ++m_session;
    m_underWay.clear();
    m_unshown.clear();
    // Emptied here because updateAttachmentGroups, finding no violation, sends its signals and
    // leaves the grouped data as it is.
    m_groupNames.clear();
    m_groupedDocuments.clear();
    m_attachmentGroups.clear();
    setViolation(boost::none);
}

// Rebuilds the groups from the violation's documents and tells the page what changed. It must
// follow a change to the documents, since the group getters read the copy made here. Pointers
// given by document() before a rebuild are no longer valid after it.
void ViolationModel::updateAttachmentGroups()
{
    if (!m_violation) {
        emit attachmentGroupsUpdated();
        emit attachmentsUpdated();
        emit onlyUploadedAttachmentsExistsChanged();
        return;
    }
    // The documents equal those grouped last, so neither a rebuild nor a signal is needed.
    if (m_violation->documents == m_groupedDocuments)
        return;

    // The copy is what the next call compares with. Documents are appended in their own order, so
    // an index within a group follows the order of the violation's list.
    m_groupedDocuments = m_violation->documents;
    m_attachmentGroups.clear();
    for (const ServerViolationDocumentData &document : m_groupedDocuments)
        m_attachmentGroups[groupName(document.status)].append(document);

    const QSet<QString> names(m_attachmentGroups.keyBegin(), m_attachmentGroups.keyEnd());
    // The list of groups is announced only when the set of names changes. A first comment on an
    // empty card creates a group and sends this signal; a second one with the same status changes
    // just the group's content, which attachmentsUpdated tells.
    if (names != m_groupNames) {
        m_groupNames = names;
        emit attachmentGroupsUpdated();
    }
    emit attachmentsUpdated();
    emit onlyUploadedAttachmentsExistsChanged();
}

// True as soon as one document has the uploaded status, whatever the others have. A placeholder of
// an upload under way counts as well.
bool ViolationModel::onlyUploadedAttachmentsExists() const
{
    if (!m_violation)
        return false;
    for (const ServerViolationDocumentData &document : m_violation->documents) {
        if (document.status == kUploaded)
            return true;
    }
    return false;
}

bool ViolationModel::isEditableViolation() const
{
    if (!m_violation)
        return false;
    switch (m_violation->status) {
    case ViolationStatus::AwaitingEvaluation:
    case ViolationStatus::NotFixed:
    case ViolationStatus::NotFixedAgain:
        return true;
    // A status not listed above leaves the violation read-only, so a new editable status has to be
    // added to the cases.
    default:
        return false;
    }
}

QString ViolationModel::status() const
{
    return m_violation ? violationStatusText(int(m_violation->status)) : QString();
}

QString ViolationModel::plannedFixDate() const
{
    return m_violation ? m_violation->plannedFixDate.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString ViolationModel::description() const
{
    return m_violation ? m_violation->description : QString();
}

QString ViolationModel::requirement() const
{
    return m_violation ? m_violation->requirement : QString();
}

QStringList ViolationModel::fixMethods() const
{
    return m_violation ? m_violation->fixMethods : QStringList();
}

QString ViolationModel::fixMethodsDetails() const
{
    return m_violation ? m_violation->fixMethodDetails : QString();
}

int ViolationModel::prevInjunctionsCount() const
{
    return m_violation ? m_violation->previousInjunctions.size() : 0;
}

// Shared range check of the previous-injunction getters: null without a violation or for an index
// outside the list. The pointer leads into m_violation, so it is for immediate use and not for
// keeping.
const ServerPreviousInjunctionData *ViolationModel::previousInjunction(int index) const
{
    if (!m_violation || index < 0 || index >= m_violation->previousInjunctions.size())
        return nullptr;
    return &m_violation->previousInjunctions.at(index);
}

QString ViolationModel::prevInjunctionId(int index) const
{
    const ServerPreviousInjunctionData *injunction = previousInjunction(index);
    return injunction ? injunction->id : QString();
}

QString ViolationModel::prevInjunctionIssueDate(int index) const
{
    const ServerPreviousInjunctionData *injunction = previousInjunction(index);
    return injunction ? injunction->issueDate.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString ViolationModel::violationErknmKnmId(int index) const
{
    const ServerPreviousInjunctionData *injunction = previousInjunction(index);
    return injunction ? injunction->erknmKnmId : QString();
}

// Goes through the fixed title order rather than the hash, so the groups appear in the same order
// on each call. A group whose name is not in that order is left out.
QStringList ViolationModel::attachmentsGroupNames() const
{
    QStringList names;
    for (const QString &name : offeredGroupNames()) {
        if (m_attachmentGroups.contains(name))
            names.append(name);
    }
    return names;
}

// An unknown name gives an empty list and so 0, without adding a group.
int ViolationModel::attachmentsGroupCount(const QString &groupName) const
{
    return m_attachmentGroups.value(groupName).size();
}

// Shared lookup of the attachment getters, null for an unknown group or an index outside it. The
// pointer leads into the grouped copy and dangles after the next rebuild: copy out what is needed
// before starting an operation.
const ServerViolationDocumentData *ViolationModel::document(const QString &groupName, int index) const
{
    const auto group = m_attachmentGroups.constFind(groupName);
    if (group == m_attachmentGroups.constEnd() || index < 0 || index >= group->size())
        return nullptr;
    return &group->at(index);
}

ViolationModel::AttachmentType ViolationModel::attachmentType(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    // A place that does not exist shows nothing rather than an empty comment.
    if (!found || isPlaceholder(*found))
        return Placeholder;
    // A document without a file is a comment; its text is the description.
    if (!found->file)
        return Comment;
    // The kind is told by the file's name alone, not by its content. A MIME type that is neither
    // video nor image falls through to File.
    const QString mime = mimeTypeName(found->file->filename);
    if (mime.contains(QLatin1String("video")))
        return Video;
    if (mime.contains(QLatin1String("image")))
        return Photo;
    return File;
}

bool ViolationModel::attachmentCanBeDeleted(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found && found->canBeDeleted;
}

// The file's name where there is one, otherwise the description: the text of a comment, or the
// uploading notice of a placeholder.
QString ViolationModel::attachmentDescription(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    if (!found)
        return QString();
    return found->file ? found->file->filename : found->description;
}

QString ViolationModel::attachmentFilePermalink(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found && found->file ? found->file->permalink : QString();
}

QString ViolationModel::attachmentFileSize(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found && found->file ? formatFileSize(found->file->byteSize) : QString();
}

QDateTime ViolationModel::attachmentDateTime(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found ? found->createdAt : QDateTime();
}

QVariantList ViolationModel::attachmentCoordinates(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found && found->coordinates ? found->coordinates->coordinates : QVariantList();
}

QString ViolationModel::attachmentCoordinateType(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found && found->coordinates ? found->coordinates->type : QString();
}

QString ViolationModel::attachmentInspectionResult(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found && found->inspectionResult ? *found->inspectionResult : QString();
}

QDateTime ViolationModel::attachmentSentAtDateTime(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found ? optionalTime(found->sentAt) : QDateTime();
}

QDateTime ViolationModel::attachmentReceivedAtDateTime(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found ? optionalTime(found->receivedAt) : QDateTime();
}

QDateTime ViolationModel::attachmentRejectedAtDateTime(const QString &groupName, int index) const
{
    const ServerViolationDocumentData *found = document(groupName, index);
    return found ? optionalTime(found->rejectedAt) : QDateTime();
}

// Besides being shown, this title is what onAttachmentAdded passes to the interactor as the kind
// of the attachment.
QString ViolationModel::getAttachmentTypeName(ViolationModel::AttachmentType type) const
{
    return ViolationTitles::attachmentGroupTitles.value(int(type));
}

// Path for a new recording of the shown violation, empty when there is none. Photo gets "jpg"; the
// other types get "mp4".
QString ViolationModel::getNewViolationAttachmentPath(ViolationModel::AttachmentType type) const
{
    if (!m_violation)
        return QString();
    return m_interactor->newViolationAttachmentPath(m_violation->injunctionId, m_violation->id,
                                                    type == Photo ? QStringLiteral("jpg") : QStringLiteral("mp4"));
}

// Whether a reply concerns the violation on screen. The reply callbacks choose by it between
// changing the card and keeping the result in m_unshown.
bool ViolationModel::holds(const QString &violationId) const
{
    return m_violation && m_violation->id == violationId;
}

// Counts an operation and shows its placeholder. The violation must be set, which the callers
// check first. Each start is matched by one endOperation, made by the callback of documentAdded or
// documentFailed. The call regroups the documents, so pointers from document() end here.
void ViolationModel::startOperation()
{
    ++m_underWay[m_violation->id];
    addUploadingPlaceholder();
}

// Ends the count of one operation, whether or not its violation is still shown. False means the
// reply belongs to an earlier session and the caller must drop it.
bool ViolationModel::endOperation(const QString &violationId, int session)
{
    // Tested before the count is touched: clear emptied the counts, and an entry under the same id
    // would belong to operations started since.
    if (session != m_session)
        return false;
    const auto underWay = m_underWay.find(violationId);
    // The entry goes when it reaches zero: two uploads count 2, the first reply leaves 1, the
    // second erases it.
    if (underWay != m_underWay.end() && --*underWay <= 0)
        m_underWay.erase(underWay);
    return true;
}

// Replaces the document with the same id in place, or appends a new one. The violation must be
// set, and the caller regroups afterwards.
void ViolationModel::putDocument(const ServerViolationDocumentData &document)
{
    // A reload of the violation while it was under way may hold it already.
    for (ServerViolationDocumentData &held : m_violation->documents) {
        // The test for an empty id keeps placeholders, which have none, from being overwritten by
        // a match of two empty ids.
        if (!held.id.isEmpty() && held.id == document.id) {
            held = document;
            return;
        }
    }
    m_violation->documents.append(document);
}

void ViolationModel::addUploadingPlaceholder()
{
    m_violation->documents.append(uploadingPlaceholder());
    updateAttachmentGroups();
    emit onlyUploadedAttachmentsExistsChanged();
}

// Drops the first placeholder and no more, since one reply ends one operation; placeholders are
// alike, so it does not matter which goes. The caller regroups.
void ViolationModel::removeUploadingPlaceholder()
{
    if (!m_violation)
        return;
    QList<ServerViolationDocumentData> &documents = m_violation->documents;
    for (int i = 0; i < documents.size(); ++i) {
        if (isPlaceholder(documents.at(i))) {
            documents.removeAt(i);
            return;
        }
    }
}

// Makes the success callback for an added or edited document. The session is captured when the
// operation starts, so a clear before the reply makes the callback do nothing.
std::function<void(const ServerViolationDocumentData &)> ViolationModel::documentAdded(const QString &violationId)
{
    const int session = m_session;
    return [this, violationId, session](const ServerViolationDocumentData &document) {
        // Runs before the check of what is shown, so that the count falls for a violation off
        // screen too; otherwise settle would bring back a placeholder for a finished upload.
        if (!endOperation(violationId, session))
            return;
        if (!holds(violationId)) {
            // The violation's own card shows it when it is opened again.
            m_unshown[violationId].arrived.append(document);
            return;
        }
        // The placeholder goes and the document comes before one regrouping, so the page is not
        // told of a state between the two.
        removeUploadingPlaceholder();
        putDocument(document);
        updateAttachmentGroups();
    };
}

// Makes the failure callback. The pattern holds "%1", where the error's words go. For a violation
// off screen the finished text is kept, and setViolation shows it when that violation is set.
std::function<void(const QString &)> ViolationModel::documentFailed(const QString &violationId,
                                                                    const QString &pattern)
{
    const int session = m_session;
    return [this, violationId, pattern, session](const QString &message) {
        if (!endOperation(violationId, session))
            return;
        if (!holds(violationId)) {
            m_unshown[violationId].refusals.append(pattern.arg(message));
            return;
        }
        removeUploadingPlaceholder();
        updateAttachmentGroups();
        m_infoConnectionsModel->showErrorMessageUi(pattern.arg(message));
    };
}

// Checks the file, works out its kind and coordinates, and starts the upload. The returns come
// before startOperation, so a file that is turned down leaves neither a count nor a placeholder.
void ViolationModel::onAttachmentAdded(const QString &filePath, bool videoTrackNeeded, double longitude,
                                       double latitude)
{
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // The documents are still there: only say why nothing was sent.
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    if (!m_violation)
        return;

    const QUrl url(filePath);
    const QString path = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : filePath;
    const QFileInfo file(path);
    if (!file.exists())
        return;

    AttachmentType type = File;
    boost::optional<ServerGeometryData> geometry;
    bool tooLarge = false;
    if (isImageFile(path)) {
        // The size limit holds for images here and for other files in the last branch; videos are
        // not measured.
        tooLarge = file.size() > kLargestAttachment;
        type = Photo;
        // NaN in either coordinate stands for an unknown position, and the photo then goes without
        // one. Longitude comes first, as in GeoJSON.
        if (!std::isnan(longitude) && !std::isnan(latitude))
            geometry = ServerGeometryData(QList<double>{longitude, latitude}, QStringLiteral("Point"));
    } else if (isVideoFile(path)) {
        type = Video;
        // The track is copied point by point as it stands now. Points (30.1, 59.9) and (30.2,
        // 59.8) give [[30.1, 59.9], [30.2, 59.8]], longitude first again. With an empty track the
        // video goes without geometry.
        if (videoTrackNeeded && !m_videoTrackModel->pointsEmpty()) {
            QVariantList line;
            for (int i = 0; i < m_videoTrackModel->pointsCount(); ++i)
                line.append(QVariant(QVariantList{m_videoTrackModel->longitude(i), m_videoTrackModel->latitude(i)}));
            geometry = ServerGeometryData(line, QStringLiteral("LineString"));
        }
    } else {
        tooLarge = file.size() > kLargestAttachment;
    }
    if (tooLarge) {
        // Nothing here showed the indicator: hiding it would release another operation's.
        m_infoConnectionsModel->showErrorMessageUi(tr("Размер прикладываемых файлов не должен превышать 6Мб"));
        return;
    }

    startOperation();
    const QString violationId = m_violation->id;
    m_interactor->addAttachment(
        violationId, path, getAttachmentTypeName(type), geometry, documentAdded(violationId),
        documentFailed(violationId, tr("Не удалось добавить подтверждающий материал. Повторите попытку. %1")));
}

void ViolationModel::onCommentAdded(const QString &comment)
{
    if (!m_violation)
        return;
    startOperation();
    const QString violationId = m_violation->id;
    m_interactor->addComment(
        violationId, comment, documentAdded(violationId),
        documentFailed(violationId, tr("Не удалось добавить подтверждающий материал. Повторите попытку. %1")));
}

// Replaces the text of a document that canBeDeleted allows to change. The old text stays beside
// the placeholder until the reply, where putDocument overwrites the document with the same id.
void ViolationModel::onCommentEdited(const QString &groupName, int index, const QString &comment)
{
    const ServerViolationDocumentData *found = document(groupName, index);
    if (!m_violation || !found || !found->canBeDeleted)
        return;
    // Copied before startOperation, whose regrouping clears the list that found points into.
    const QString documentId = found->id;
    startOperation();
    const QString violationId = m_violation->id;
    m_interactor->editComment(
        documentId, comment, documentAdded(violationId),
        documentFailed(violationId, tr("Не удалось обновить подтверждающий материал. Повторите попытку. %1")));
}

// Asks the server to remove a document and leaves it on the card until the reply. No placeholder
// or count is involved, so the callbacks compare the session themselves.
void ViolationModel::onAttachmentRemoved(const QString &groupName, int index)
{
    const ServerViolationDocumentData *found = document(groupName, index);
    if (!m_violation || !found || !found->canBeDeleted)
        return;
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    const QString documentId = found->id;
    const QString violationId = m_violation->id;
    const int session = m_session;
    m_interactor->removeAttachment(
        documentId,
        [this, violationId, documentId, session] {
            if (session != m_session)
                return;
            if (!holds(violationId)) {
                // Kept so that settle drops the document if a copy of the violation set later
                // still contains it.
                m_unshown[violationId].removed.append(documentId);
                return;
            }
            QList<ServerViolationDocumentData> &documents = m_violation->documents;
            for (int i = 0; i < documents.size(); ++i) {
                if (documents.at(i).id == documentId) {
                    documents.removeAt(i);
                    break;
                }
            }
            updateAttachmentGroups();
        },
        [this, violationId, session](const QString &message) {
            if (session != m_session)
                return;
            const QString refusal = tr("Не удалось удалить подтверждающий материал. Повторите попытку. %1").arg(message);
            if (holds(violationId))
                m_infoConnectionsModel->showErrorMessageUi(refusal);
            else
                m_unshown[violationId].refusals.append(refusal);
        });
}

// Submits the violation's materials. The busy indicator is shown at once, so each way out has to
// hide it: offline, no violation, success and failure.
void ViolationModel::confirmViolationFix()
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->hideBusyIndicatorUi();
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    if (!m_violation) {
        m_infoConnectionsModel->hideBusyIndicatorUi();
        return;
    }

    // Remembers which documents were uploaded when the request left. Placeholders are passed over
    // because they have no id to recognise them by in the reply.
    QSet<QString> uploadedIds;
    for (const ServerViolationDocumentData &document : m_violation->documents) {
        if (document.status == kUploaded && !isPlaceholder(document))
            uploadedIds.insert(document.id);
    }
    const QString violationId = m_violation->id;
    const int session = m_session;
    m_interactor->confirmViolationFix(
        violationId,
        [this, violationId, uploadedIds, session](const ServerViolationData &returned) {
            // Hidden before the session is compared: this call showed the indicator, so it must go
            // even when the rest of the reply is dropped.
            m_infoConnectionsModel->hideBusyIndicatorUi();
            if (session != m_session)
                return;
            ServerViolationData violation = returned;
            // The documents that were waiting get the phone's current time as their sending time,
            // one value for the whole batch. Documents not noted before the request keep what the
            // server returned.
            const QDateTime now = QDateTime::currentDateTime();
            for (ServerViolationDocumentData &document : violation.documents) {
                if (uploadedIds.contains(document.id))
                    document.sentAt = now;
            }
            if (holds(violationId)) {
                // Goes through setViolation so that settle adds the placeholders of uploads still
                // under way, which the returned copy would otherwise wipe from the card.
                setViolation(violation);
                emit violationFixConfirmed();
            } else {
                // The injunction's list takes it: the violation's card shows it when it is opened again.
                emit violationReturned(violation);
            }
            m_infoConnectionsModel->showInfoMessageUi(tr("Материалы предоставлены. Ожидается ответ инспектора"));
        },
        [this, violationId, session](const QString &message) {
            // As on success, the indicator goes first, whatever session the reply belongs to.
            m_infoConnectionsModel->hideBusyIndicatorUi();
            if (session != m_session)
                return;
            const QString refusal =
                tr("Не удалось отправить подтверждающие материалы на рассмотрение. Повторите попытку. %1").arg(message);
            if (holds(violationId))
                m_infoConnectionsModel->showErrorMessageUi(refusal);
            else
                m_unshown[violationId].refusals.append(refusal);
        });
}
