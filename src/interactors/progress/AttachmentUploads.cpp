#include "AttachmentUploads.h"

#include "interactors/async/AttachmentUploaderAction.h"
#include "interactors/progress/LateAcceptances.h"
#include "interactors/progress/ProgressText.h"
#include "interactors/progress/SendingRun.h"
#include "storage/facade/LocalStorage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString emptyFilePathText = QStringLiteral("File path is empty");

} // namespace

AttachmentUploads::AttachmentUploads(SendingRun *run, LocalStorage *storage, ApiRepository *api,
                                     LateAcceptances *late)
    : m_run(run)
    , m_storage(storage)
    , m_api(api)
    , m_late(late)
{
}

QString AttachmentUploads::notRecordedText()
{
    return ProgressText::text("Файл загружен на сервер, но не записан на устройстве: ответы не отправлены");
}

bool AttachmentUploads::hasPendingUploads(int executionId) const
{
    const QList<AttachmentItem> stored = m_storage->getFileAttachments(executionId);
    return std::any_of(stored.cbegin(), stored.cend(),
                       [](const AttachmentItem &attachment) { return !attachment.isOnServer(); });
}

void AttachmentUploads::uploadAttachments(int executionId, const QString &sExecutionId,
                                               const std::function<void()> &onStep,
                                               const std::function<void()> &onFinished, const ErrorCallback &onError)
{
    // Clearing a running group would leave its upload on the wire with nobody to record it.
    if (m_uploads.isRunning()) {
        qWarning() << "Attachment upload refused: the previous upload still runs";
        if (onError)
            onError(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
        return;
    }
    m_run->begin();

    const QList<AttachmentItem> stored = sExecutionId.isEmpty() ? m_storage->getFileAttachments(executionId)
                                                                : m_storage->getFileAttachmentsBySId(sExecutionId);
    QList<AttachmentItem> pending;
    for (const AttachmentItem &attachment : stored) {
        if (attachment.isOnServer())
            continue;
        if (attachment.fileUrl.isEmpty()) {
            qWarning().noquote() << emptyFilePathText;
            // A row without its file: only attaching it again mends it.
            if (onError)
                onError(NetworkFailure(emptyFilePathText, NetworkFailure::FileMissing));
            return;
        }
        pending.append(attachment);
    }

    m_uploads.clear();
    if (pending.isEmpty()) {
        if (onFinished)
            onFinished();
        return;
    }
    // The group owns the actions; each pointer reads its action's result as soon as that upload has ended.
    std::vector<AttachmentUploaderAction *> uploaders;
    for (const AttachmentItem &attachment : pending) {
        auto uploader = std::make_unique<AttachmentUploaderAction>(attachment, m_api);
        uploaders.push_back(uploader.get());
        m_uploads.add(std::move(uploader));
    }
    // The uploads end in order: the next one to end is the one at this position.
    auto next = std::make_shared<std::size_t>(0);
    // The account the files go under: a file the server takes after its sign-in ended is still recorded for it.
    const LateAcceptances::Owner owner = m_late->ownerNow();
    m_late->sendBegins(executionId);
    auto onItsWay = std::make_shared<bool>(true);
    LateAcceptances *late = m_late;
    const auto arrived = [late, onItsWay, executionId] {
        if (std::exchange(*onItsWay, false))
            late->sendEnds(executionId);
    };
    m_uploads.execute(
        [this, onFinished, arrived] {
            arrived();
            if (onFinished)
                onFinished();
            releaseUploadWaiters();
        },
        [this, uploaders, next, onStep, onError, owner, arrived] {
            if (m_late->hasEnded(owner)) {
                // The sign-in ended meanwhile: the file the server just took is recorded for its owner, whoever
                // is signed in now, and the files left of the batch never go out under another sign-in.
                if (*next < uploaders.size())
                    m_late->fileTaken(owner, uploaders.at((*next)++)->uploadedAttachment());
                arrived();
                qWarning() << "The account changed during an attachment upload: the rest is not sent";
                endBatch(NetworkFailure(SendingRun::accountChangedText(), NetworkFailure::AccountChanged), onError);
                return;
            }
            // Kept at once, in the write that marks the file uploaded: a batch cut short later leaves only
            // the files the server has not taken for the next run.
            if (*next >= uploaders.size() || !saveUploaded(uploaders.at((*next)++))) {
                arrived();
                // Answers sent now would name the file by an id the storage does not hold.
                endBatch(NetworkFailure(notRecordedText(), NetworkFailure::NotStored), onError);
                return;
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            if (m_late->hasEnded(owner)) {
                arrived();
                qWarning() << "The account changed during an attachment upload: the rest is not sent";
                endBatch(NetworkFailure(SendingRun::accountChangedText(), NetworkFailure::AccountChanged), onError);
                return;
            }
            if (onStep)
                onStep();
        },
        [this, onError, owner, arrived](const NetworkFailure &message) {
            arrived();
            // The page that asked is gone with its sign-in; a refusal says nothing of the sign-in of now.
            if (onError)
                onError(m_late->hasEnded(owner)
                            ? NetworkFailure(SendingRun::accountChangedText(), NetworkFailure::AccountChanged)
                            : message);
            releaseUploadWaiters();
        });
}

void AttachmentUploads::endBatch(const NetworkFailure &message, const ErrorCallback &onError)
{
    m_uploads.clear();
    m_run->end();
    if (onError)
        onError(message);
    releaseUploadWaiters();
}

void AttachmentUploads::whenUploadsEnd(const std::function<void()> &callback)
{
    m_uploadWaiters.append(callback);
    if (!m_uploads.isRunning())
        releaseUploadWaiters();
}

void AttachmentUploads::releaseUploadWaiters()
{
    const QList<std::function<void()>> waiters = std::exchange(m_uploadWaiters, {});
    // Called once control is back in the event loop: by then the ended batch no longer counts as running.
    for (const std::function<void()> &waiter : waiters)
        QTimer::singleShot(0, waiter);
}

bool AttachmentUploads::saveUploaded(const AttachmentUploaderAction *uploader)
{
    const AttachmentItem attachment = uploader->uploadedAttachment();
    if (m_storage->recordUploadedFile(attachment))
        return true;
    qWarning() << "The server id of attachment" << attachment.id << "was not stored";
    return false;
}
