#pragma once

#include "interactors/async/AsyncAction.h"
#include "model/content/attachments/AttachmentItem.h"

#include <memory>

class ApiRepository;

/** Uploads one answer attachment by its component kind and keeps the attachment as the server took it. */
class AttachmentUploaderAction : public AsyncAction
{
public:
    AttachmentUploaderAction(const AttachmentItem &attachment, ApiRepository *api);
    ~AttachmentUploaderAction() override;

    /** A kind that has no upload fails at once with the name of the kind. */
    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override;

    /** A default attachment until an upload has succeeded. */
    AttachmentItem uploadedAttachment() const;

private:
    void uploaded(const AttachmentItem &reply, const Callback &onFinished);

    ApiRepository *m_api;
    AttachmentItem m_attachment;
    AttachmentItem m_uploaded;
    // The reply closures outlive the action: once it is deleted they find this expired and do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
