#pragma once

#include "interactors/async/AsyncAction.h"
#include "model/content/attachments/SupportAttachmentItem.h"

#include <memory>

class ApiRepository;

/** Uploads one screenshot of a support issue and keeps what the server made of it. */
class SupportAttachmentUploaderAction : public AsyncAction
{
public:
    SupportAttachmentUploaderAction(const SupportAttachmentItem &source, ApiRepository *apiRepository);
    ~SupportAttachmentUploaderAction() override;

    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override;

    /** Id 0 and empty texts until the upload has succeeded. */
    SupportAttachmentItem uploadedAttachment() const { return m_uploaded; }

private:
    ApiRepository *m_apiRepository;
    SupportAttachmentItem m_source;
    SupportAttachmentItem m_uploaded;
    // Expires with the action: a reply that arrives after a cleared batch deleted it calls nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
