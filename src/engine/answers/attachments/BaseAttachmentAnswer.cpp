/*
 * Judges and prints an attachment answer from its id list alone; the files behind the ids are not
 * opened or looked up here.
 */
#include "engine/answers/attachments/BaseAttachmentAnswer.h"

#include "common/utils/ListUtils.h"

BaseAttachmentAnswer::BaseAttachmentAnswer(const QList<int> &attachmentIds)
    : attachmentIds(attachmentIds)
{
}

ValidationResult BaseAttachmentAnswer::validate() const
{
    return ValidationResult(!attachmentIds.isEmpty(), QString());
}

QString BaseAttachmentAnswer::stringAnswer() const
{
    return QStringLiteral("[%1]").arg(joinInts(attachmentIds, QStringLiteral(", ")));
}
