#include "BaseAttachmentComponentViewModel.h"

#include "common/constants/MediaPaths.h"
#include "common/utils/FileUtils.h"
#include "common/utils/FormatUtils.h"
#include "common/utils/ListUtils.h"
#include "engine/answers/attachments/BaseAttachmentAnswer.h"
#include "interactors/progress/AnswerFilesRecovery.h"
#include "interactors/progress/CameraShots.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

BaseAttachmentComponentViewModel::BaseAttachmentComponentViewModel(
    const ComponentItem &item, const QuestionPath &path, const QList<int> &attachmentIds,
    TaskProgressInteractor *interactor, TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel,
    SystemModel *systemModel)
    : BaseComponentViewModel(item, path, interactor, taskStateManager, componentsViewModel)
    , m_attachmentIds(attachmentIds)
    , m_systemModel(systemModel)
    , m_signIn(interactor ? interactor->currentAccount() : 0)
{
}

void BaseAttachmentComponentViewModel::openCamera(AudioRecordingEntry::Kind kind, const QString &filePath)
{
    m_cameraFile = filePath;
    if (m_interactor && m_interactor->cameraShots())
        m_interactor->cameraShots()->opened(kind, m_componentItem.key, filePath);
}

bool BaseAttachmentComponentViewModel::handedBackLate(const QString &filePath, const QList<double> &coordinates,
                                                      const QDateTime &creationTime)
{
    if (!m_interactor || m_interactor->currentAccount() == m_signIn)
        return false;
    // The data this component showed may be another account's by now: the use case decides where the shot goes.
    qInfo() << "A camera shot came after the sign-in of its component ended:" << filePath;
    m_cameraFile.clear();
    if (m_interactor->cameraShots())
        m_interactor->cameraShots()->handBack(filePath, coordinates, creationTime);
    return true;
}

void BaseAttachmentComponentViewModel::settleShot(const QString &filePath)
{
    if (filePath == m_cameraFile)
        m_cameraFile.clear();
    if (m_interactor && m_interactor->cameraShots())
        m_interactor->cameraShots()->settle(filePath);
}

QList<int> BaseAttachmentComponentViewModel::answerAttachmentIds(const ComponentItem &item)
{
    const auto answer = item.answer.dynamicCast<BaseAttachmentAnswer>();
    return answer ? answer->attachmentIds : QList<int>();
}

int BaseAttachmentComponentViewModel::attachmentsCount() const
{
    return m_attachments.size();
}

bool BaseAttachmentComponentViewModel::checkIndex(int index, const char *caller) const
{
    if (isIndexValid(index, m_attachments.size()))
        return true;
    qWarning() << caller << "index out of range:" << index;
    return false;
}

QString BaseAttachmentComponentViewModel::attachmentSource(int index)
{
    if (!checkIndex(index, "attachmentSource"))
        return QString();
    return m_attachments.at(index).fileUrl;
}

QString BaseAttachmentComponentViewModel::attachmentTitle(int index)
{
    if (!checkIndex(index, "attachmentTitle"))
        return QString();
    return QFileInfo(m_attachments.at(index).fileUrl).fileName();
}

QString BaseAttachmentComponentViewModel::attachmentSize(int index)
{
    if (!checkIndex(index, "attachmentSize"))
        return QString();
    AttachmentItem &attachment = m_attachments[index];
    if (attachment.size() == 0) {
        const QFileInfo file(attachment.fileUrl);
        attachment.setSize(file.isFile() ? file.size() : 0);
    }
    return formatFileSize(attachment.size());
}

void BaseAttachmentComponentViewModel::addAttachment(const AttachmentItem &attachment)
{
    takeAttached(m_interactor->addAttachment(m_componentItem.key, attachment), attachment.fileUrl);
}

bool BaseAttachmentComponentViewModel::takeAttached(const QList<AttachmentItem> &attached, const QString &file)
{
    if (attached.isEmpty()) {
        // The answer was not stored: the page keeps showing what the answer holds.
        qWarning() << "File" << file << "was not attached to" << m_componentItem.key;
        reportNotSaved();
        return false;
    }
    // The rows are stored; what fails now is the answer's state, and the save has told the page.
    return setAttachments(attached);
}

bool BaseAttachmentComponentViewModel::isUsableFile(const QString &path, const QString &refusal)
{
    QFile file(path);
    if (QFileInfo(path).isFile() && file.size() > 0 && file.open(QIODevice::ReadOnly))
        return true;
    qWarning() << "File" << path << "is missing, empty or unreadable: it is not attached to" << m_componentItem.key;
    setShowErrorLiveData(refusal);
    return false;
}

bool BaseAttachmentComponentViewModel::isOwnMediaFile(const QString &path)
{
    return ::isOwnMediaFile(path);
}

void BaseAttachmentComponentViewModel::deleteAttachment(int index)
{
    if (!isIndexValid(index, attachmentsCount())) {
        qCritical().noquote() << "Wrong index came: " + QString::number(index);
        return;
    }
    const AttachmentItem attachment = m_attachments.at(index);
    const boost::optional<QList<AttachmentItem>> remaining = m_interactor->removeAttachment(m_componentItem.key,
                                                                                          attachment);
    if (!remaining) {
        // The answer still names the file: it stays, on the page and on the device.
        reportNotSaved();
        return;
    }
    // A file used where it lies (a video picked from the gallery, a picture an older release took so) is the user's;
    // another row may name the same file (one whose file went after a send): it stays for that row.
    m_interactor->removeUnnamedFile(attachment.fileUrl);
    if (!setAttachments(*remaining))
        qWarning() << "The answer of" << m_componentItem.key << "was not saved after a file was removed";
}

bool BaseAttachmentComponentViewModel::deleteAllAttachments()
{
    // Every id the stored answer holds goes, also those whose file vanished and that are not shown:
    // a hidden id left behind would make every upload of the execution fail.
    QList<int> ids = m_attachmentIds;
    for (const AttachmentItem &attachment : qAsConst(m_attachments)) {
        if (!ids.contains(attachment.id))
            ids.append(attachment.id);
    }
    const QList<AttachmentItem> stored = m_interactor->getComponentAttachments(m_componentItem.key, ids);
    int missing = 0;
    QList<AttachmentItem> remaining = m_attachments;
    for (int id : qAsConst(ids)) {
        AttachmentItem attachment;
        attachment.id = id;
        const auto found = std::find_if(stored.cbegin(), stored.cend(),
                                        [id](const AttachmentItem &row) { return row.id == id; });
        if (found != stored.cend())
            attachment = *found;
        const boost::optional<QList<AttachmentItem>> left = m_interactor->removeAttachment(m_componentItem.key,
                                                                                             attachment);
        if (!left) {
            // The page shows what the stored answer still holds, and nothing is announced.
            qWarning() << "File" << id << "stays in the answer of" << m_componentItem.key << ": it was not stored";
            showStoredAttachments(remaining);
            reportNotSaved();
            return false;
        }
        // A file on the server lost its local copy with the media folder: it is not missing.
        if (!attachment.isOnServer() && !QFileInfo(attachment.fileUrl).isFile())
            ++missing;
        remaining = *left;
    }
    setUnloadedAttachmentsCount(0);
    const bool kept = setAttachments(remaining);
    if (missing > 0) {
        qInfo() << missing << "attachment files were not found and are removed from the answer";
        emit missingAttachmentsRemoved(missing);
    }
    return kept;
}

void BaseAttachmentComponentViewModel::takeStoredAnswerWith(const QList<AttachmentItem> &attachments)
{
    // The interactor has just stored the answer with what only it knows (the photo checks, the position
    // stamp); the answer held here is older and would write over them.
    const boost::optional<ComponentItem> stored = m_interactor->getComponentItem(m_componentItem.key);
    if (stored && stored->answer && stored->answer->typeId() == componentType())
        m_componentItem.answer = stored->answer;
    m_attachmentIds.clear();
    for (const AttachmentItem &attachment : attachments)
        m_attachmentIds << attachment.id;
    m_attachments = attachments;
}

void BaseAttachmentComponentViewModel::showStoredAttachments(const QList<AttachmentItem> &attachments)
{
    takeStoredAnswerWith(attachments);
    emit attachmentsCountChanged(attachmentsCount());
}

void BaseAttachmentComponentViewModel::loadAttachments()
{
    m_attachments = m_interactor->getComponentAttachments(m_componentItem.key, m_attachmentIds);
    const QList<AttachmentItem> loaded = m_attachments;
    for (const AttachmentItem &attachment : loaded) {
        // An empty file is what a download cut by a kill left behind: it is no more the file than none.
        if (AnswerFilesRecovery::isUsable(attachment.fileUrl))
            continue;
        if (!attachment.serverUrl.isEmpty() && m_systemModel) {
            if (!m_fetching.contains(attachment.id))
                fetchAgain(attachment);
            continue;
        }
        ++m_unloadedAttachmentsCount;
        for (int i = 0; i < m_attachments.size(); ++i) {
            if (m_attachments.at(i).id == attachment.id && m_attachments.at(i).fileUrl == attachment.fileUrl) {
                m_attachments.removeAt(i);
                break;
            }
        }
    }
    if (!m_attachments.isEmpty())
        emit attachmentsCountChanged(attachmentsCount());
}

void BaseAttachmentComponentViewModel::fetchAgain(const AttachmentItem &attachment)
{
    // Fetched into the execution's media, never into the viewing folder that every exit clears; the row
    // and the list take the new place only once the file has arrived whole.
    const QString target = m_interactor->fetchedFilePath(attachment);
    const QPointer<BaseAttachmentComponentViewModel> self(this);
    m_fetching.insert(attachment.id);
    m_systemModel->downloadFileTo(
        attachment.serverUrl, target,
        [self, attachment, target] {
            if (!self)
                return;
            self->m_fetching.remove(attachment.id);
            // Deleted from the answer while it came: its row is gone, and the file is nobody's.
            if (!self->m_attachmentIds.contains(attachment.id)) {
                qInfo() << "Attachment" << attachment.id << "left the answer while its file was fetched";
                self->m_interactor->removeUnnamedFile(target);
                return;
            }
            const AttachmentItem stored = self->m_interactor->addServerAttachment(
                self->m_componentItem.key, attachment.serverId, attachment.serverUrl, attachment.type, target,
                attachment.location.coordinates, attachment.location.creationDateTime, attachment.id);
            if (stored.fileUrl != target) {
                qWarning() << "The new place of attachment" << attachment.id << "was not stored";
                return;
            }
            self->takeFetched(attachment, target);
        },
        // The system model has told the failure; the next opening of the field tries again.
        [self, attachment](const QString &) {
            if (!self)
                return;
            self->m_fetching.remove(attachment.id);
            self->takeNotFetched(attachment);
        });
}

void BaseAttachmentComponentViewModel::takeFetched(const AttachmentItem &attachment, const QString &path)
{
    for (AttachmentItem &item : m_attachments) {
        if (item.id == attachment.id) {
            item.fileUrl = path;
            break;
        }
    }
    emit attachmentsCountChanged(attachmentsCount());
}

void BaseAttachmentComponentViewModel::takeNotFetched(const AttachmentItem &attachment)
{
    const auto shown = std::find_if(m_attachments.begin(), m_attachments.end(),
                                    [&attachment](const AttachmentItem &item) { return item.id == attachment.id; });
    if (shown == m_attachments.end())
        return;
    m_attachments.erase(shown);
    setUnloadedAttachmentsCount(m_unloadedAttachmentsCount + 1);
    emit attachmentsCountChanged(attachmentsCount());
}

bool BaseAttachmentComponentViewModel::takeRecordAttachmentIds()
{
    // The record is what storage holds now: after the server's copy was stored (another phone's send, the load
    // before a Send) its answer may name other files than the field showed, which storage no longer holds there.
    const QList<int> ids = answerAttachmentIds(m_componentItem);
    if (ids == m_attachmentIds)
        return false;
    qInfo() << "The files of" << m_componentItem.key << "are shown again from the record:" << ids;
    m_attachmentIds = ids;
    return true;
}

bool BaseAttachmentComponentViewModel::tookNewerStoredRecord()
{
    const boost::optional<ComponentItem> stored = m_interactor->getComponentItem(m_componentItem.key);
    if (!stored || answerAttachmentIds(*stored) == m_attachmentIds)
        return false;
    qInfo() << "Storage names other files of" << m_componentItem.key << "than its field took: nothing is stored over";
    setComponentItem(*stored);
    return true;
}

bool BaseAttachmentComponentViewModel::showRecordFiles()
{
    if (!takeRecordAttachmentIds())
        return false;
    const int unloaded = m_unloadedAttachmentsCount;
    m_unloadedAttachmentsCount = 0;
    loadAttachments();
    if (m_attachments.isEmpty())
        emit attachmentsCountChanged(0);
    if (m_unloadedAttachmentsCount != unloaded)
        emit unloadedAttachmentsCountChanged(m_unloadedAttachmentsCount);
    return true;
}

bool BaseAttachmentComponentViewModel::setAttachments(const QList<AttachmentItem> &attachments)
{
    takeStoredAnswerWith(attachments);
    const auto answer = m_componentItem.answer.dynamicCast<BaseAttachmentAnswer>();
    if (answer)
        answer->attachmentIds = m_attachmentIds;

    // Every row the answer names is shown now: none is left out as not found.
    setUnloadedAttachmentsCount(0);
    AnsweredState state = AnsweredState::None;
    if (m_componentItem.isSignRequired && answer && answer->validate().isValid)
        state = AnsweredState::InProgress;
    setState(state);
    emit attachmentsCountChanged(attachmentsCount());
    prepareAnswerForStore();
    return saveAndNotifyList();
}

bool BaseAttachmentComponentViewModel::clearComponentItem()
{
    const QPointer<BaseAttachmentComponentViewModel> self(this);
    if (!deleteAllAttachments())
        return false;
    // The save may have made the list drop this component.
    if (self)
        setState(AnsweredState::None);
    return true;
}

void BaseAttachmentComponentViewModel::setUnloadedAttachmentsCount(int count)
{
    if (m_unloadedAttachmentsCount == count)
        return;
    m_unloadedAttachmentsCount = count;
    emit unloadedAttachmentsCountChanged(count);
}

bool BaseAttachmentComponentViewModel::isValid() const
{
    return m_isReadOnly || attachmentsCount() > 0 || !isRequired();
}
