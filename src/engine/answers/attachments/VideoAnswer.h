/*
 * Differs from the attachment base only in its type id; a single file makes it valid.
 */
#pragma once

#include "engine/answers/attachments/BaseAttachmentAnswer.h"

/** Recorded video files. */
class VideoAnswer : public BaseAttachmentAnswer
{
public:
    VideoAnswer() = default;
    explicit VideoAnswer(const QList<int> &attachmentIds);

    int typeId() const override { return Video; }
};
