#pragma once

#include "engine/answers/Answer.h"

#include <QList>

/** An answer made of attachment files: audio, photos, video and documents. */
class BaseAttachmentAnswer : public Answer
{
public:
    /** Valid once it holds a file. */
    ValidationResult validate() const override;
    bool isEmpty() const override { return attachmentIds.isEmpty(); }
    /** "[12, 15]"; "[]" without files. */
    QString stringAnswer() const override;

    /** Local ids of the answer's files. */
    QList<int> attachmentIds;

protected:
    BaseAttachmentAnswer() = default;
    explicit BaseAttachmentAnswer(const QList<int> &attachmentIds);
};
