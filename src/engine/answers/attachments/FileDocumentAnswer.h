/*
 * Adds only a type id to the attachment base; validity, emptiness and text come from there.
 */
#pragma once

#include "engine/answers/attachments/BaseAttachmentAnswer.h"

/** Attached document files. */
class FileDocumentAnswer : public BaseAttachmentAnswer
{
public:
    FileDocumentAnswer() = default;
    explicit FileDocumentAnswer(const QList<int> &attachmentIds);

    int typeId() const override { return FileDocument; }
};
