/*
 * Hands the attachment ids to the base, which validates and prints them.
 */
#include "engine/answers/attachments/FileDocumentAnswer.h"

FileDocumentAnswer::FileDocumentAnswer(const QList<int> &attachmentIds)
    : BaseAttachmentAnswer(attachmentIds)
{
}
