/*
 * Passes the attachment ids on to its base and adds nothing.
 */
#include "business/task_progress/answers/attachments/VideoAnswer.h"

VideoAnswer::VideoAnswer(const QList<int> &attachmentIds)
    : BaseAttachmentAnswer(attachmentIds)
{
}
