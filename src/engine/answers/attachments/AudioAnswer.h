#pragma once

#include "engine/answers/attachments/BaseAttachmentAnswer.h"

/** Recorded audio files, checked against the allowed recording length. */
class AudioAnswer : public BaseAttachmentAnswer
{
public:
    AudioAnswer() = default;
    AudioAnswer(const QList<int> &attachmentIds, const boost::optional<int> &numericValue,
                const ValidationItem &validation, qint64 minDuration, qint64 maxDuration);

    ValidationResult validate() const override;
    int typeId() const override { return Audio; }

    /** Takes milliseconds and keeps whole seconds, truncated. */
    void setDurationLimits(qint64 shortestMSec, qint64 longestMSec);

    boost::optional<int> numericValue;
    ValidationItem validation;
    /** Whole seconds. */
    qint64 minDuration = 0;
    qint64 maxDuration = 0;
};
