/*
 * Hands the attachment ids to the base, which validates and prints them.
 */
#include "engine/answers/attachments/VideoAnswer.h"

VideoAnswer::VideoAnswer(const QList<int> &attachmentIds)
    : BaseAttachmentAnswer(attachmentIds)
{
}
