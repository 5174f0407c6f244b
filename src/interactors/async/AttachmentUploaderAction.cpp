/*
 * Sends one attachment through the repository call that matches its component type and builds the
 * record of the result. The execute method picks the call and hands it two closures; a successful
 * reply passes through uploaded, which merges it with the item sent before the finish callback
 * runs. The callbacks travel inside those closures, not in the base class's fields, and no step is
 * reported.
 */
#include "AttachmentUploaderAction.h"

#include "network/ApiRepository.h"
#include "network/NetworkText.h"

#include <QDebug>

AttachmentUploaderAction::AttachmentUploaderAction(const AttachmentItem &attachment, ApiRepository *api)
    : m_api(api)
    , m_attachment(attachment)
{
}

AttachmentUploaderAction::~AttachmentUploaderAction()
{
    m_alive.reset();
}

void AttachmentUploaderAction::execute(const Callback &onFinished, const Callback &, const ErrorCallback &onError)
{
    using Upload = void (ApiRepository::*)(const AttachmentItem &, const std::function<void(const AttachmentItem &)> &,
                                           const ErrorCallback &);
    // The four calls share one signature, so the switch only chooses a member pointer and the
    // reply handling is written once. The default branch returns, so the pointer is set wherever
    // the call below is reached.
    Upload upload = nullptr;
    switch (m_attachment.type.value()) {
    case ComponentType::Photo:
        upload = &ApiRepository::sendPhoto;
        break;
    case ComponentType::Video:
        upload = &ApiRepository::sendVideo;
        break;
    case ComponentType::Document:
        upload = &ApiRepository::sendDocument;
        break;
    case ComponentType::Audio:
        upload = &ApiRepository::sendAudio;
        break;
    default: {
        // Without an upload for the kind the batch must still end, with the reason.
        const QString message = QStringLiteral("Dont have this ComponentType: ") + m_attachment.type.toString();
        qWarning().noquote() << message;
        onError(NetworkFailure(message, NetworkFailure::Unsendable));
        return;
    }
    }

    const std::weak_ptr<bool> alive = m_alive;
    (m_api->*upload)(
        m_attachment,
        [this, alive, onFinished](const AttachmentItem &reply) {
            if (!alive.expired())
                uploaded(reply, onFinished);
        },
        [alive, onError](const NetworkFailure &message) {
            if (!alive.expired())
                onError(message);
        });
}

void AttachmentUploaderAction::uploaded(const AttachmentItem &reply, const Callback &onFinished)
{
    // The upload reply carries the server's address in the file field of the item.
    const QString serverUrl = reply.serverUrl.isEmpty() ? reply.fileUrl : reply.serverUrl;
    // A signed address carries its credential in the query.
    qInfo().noquote() << QStringLiteral("Attachment %1 uploaded").arg(urlTextForLog(QUrl(serverUrl)));
    // Id, file, type, execution and location come from the item sent, the server's address and id
    // from the reply. A component id of 0 in the reply does not replace the known one: with 7 in
    // the item sent, 0 keeps 7 and 9 gives 9.
    m_uploaded = AttachmentItem(m_attachment.id, m_attachment.fileUrl, serverUrl, m_attachment.type,
                                reply.serverId, m_attachment.executionId, m_attachment.isFresh, true, false,
                                reply.componentId != 0 ? reply.componentId : m_attachment.componentId,
                                m_attachment.location, 0, -1, m_attachment.sExecutionId);
    // Comes after the result is stored, so the callback can already read it through
    // uploadedAttachment.
    onFinished();
}

AttachmentItem AttachmentUploaderAction::uploadedAttachment() const
{
    return m_uploaded;
}
