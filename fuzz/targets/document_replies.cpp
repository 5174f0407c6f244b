// Upload replies and paper templates with the items made from them, and the answers reply.

#include "FuzzTarget.h"

#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "model/reply/progress/ServerAnswerResponseData.h"

// Reads the same JSON object as five reply types, so one input reaches every reader here.
// Attachments and paper templates are also converted to items, while the other three stop once
// read.
TELVARION_FUZZ_TARGET(document_replies)
{
    // The lambda captures nothing, so no result is carried between calls.
    forEachFuzzObject(fuzzJson(input), [](const QJsonObject &object) {
        (void)makeAttachmentItem(ServerAttachmentData::fromJson(object));
        (void)toPaperTemplateItem(ServerPaperTemplateData::fromJson(object));
        (void)ServerGeneratePaperTemplateResponce::fromJson(object);
        (void)ServerRenderPaperTemplateResponce::fromJson(object);
        (void)ServerAnswerResponseData::fromJson(object);
    });
}
