#pragma once

#include "network/NetworkCallbacks.h"

#include "interactors/async/GroupAsyncAction.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class ApiRepository;
class AttachmentUploaderAction;
class LateAcceptances;
class LocalStorage;
class SendingRun;

/**
 * The attachment road of a sending run: the files of an execution not yet on the server go up one after
 * another, and each keeps its server id as soon as the server has taken it, for the account that sent it even
 * when its sign-in ended meanwhile (LateAcceptances).
 */
class AttachmentUploads
{
public:
    using ErrorCallback = ::ErrorCallback;

    AttachmentUploads(SendingRun *run, LocalStorage *storage, ApiRepository *api, LateAcceptances *late);

    /** What a run tells whose uploaded file's server id could not be written to storage. */
    static QString notRecordedText();

    /** The execution has attachments that are not yet on the server. */
    bool hasPendingUploads(int executionId) const;
    /** What TaskProgressInteractor::uploadAttachments promises. */
    void uploadAttachments(int executionId, const QString &sExecutionId, const std::function<void()> &onStep,
                           const std::function<void()> &onFinished, const ErrorCallback &onError);
    /** Runs the callback once the upload batch running now has ended (soon when none runs). */
    void whenUploadsEnd(const std::function<void()> &callback);

private:
    void releaseUploadWaiters();
    /** Ends the batch under way before its last upload: the rest is not sent, the caller gets the message. */
    void endBatch(const NetworkFailure &message, const ErrorCallback &onError);
    /** False when the server's id of the file could not be recorded. */
    [[nodiscard]] bool saveUploaded(const AttachmentUploaderAction *uploader);

    SendingRun *m_run;
    LocalStorage *m_storage;
    ApiRepository *m_api;
    LateAcceptances *m_late;
    GroupAsyncAction m_uploads;
    QList<std::function<void()>> m_uploadWaiters;
};
