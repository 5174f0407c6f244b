/*
 * Sends one screenshot through ApiRepository as one step of a batch: execute starts the request,
 * and the reply stores the server's record before reporting the finish, so that uploadedAttachment
 * can be read as soon as the batch completes, while a failure goes to the caller's error callback.
 */
#include "SupportAttachmentUploaderAction.h"

#include "network/ApiRepository.h"

#include <QDebug>

SupportAttachmentUploaderAction::SupportAttachmentUploaderAction(const SupportAttachmentItem &source,
                                                                 ApiRepository *apiRepository)
    : m_apiRepository(apiRepository), m_source(source)
{
}

SupportAttachmentUploaderAction::~SupportAttachmentUploaderAction()
{
    m_alive.reset();
}

void SupportAttachmentUploaderAction::execute(const Callback &onFinished, const Callback &onStep,
                                              const ErrorCallback &onError)
{
    m_onFinished = onFinished;
    m_onStep = onStep;
    m_onError = onError;

    const std::weak_ptr<bool> alive = m_alive;
    // Copied so that the failure lambda needs no access to the action, only the expiry check.
    const ErrorCallback failed = onError;
    m_apiRepository->sendSupportPhoto(
        m_source,
        [this, alive](const SupportAttachmentItem &record) {
            if (alive.expired())
                return;
            qInfo() << QStringLiteral("Support attachment %1 uploaded").arg(record.filePath);
            m_uploaded = record;
            reportFinished();
        },
        [alive, failed](const NetworkFailure &message) {
            if (!alive.expired() && failed)
                failed(message);
        });
}
