/*
 * Judges recorded audio by its length limits rather than by its files. The shared duration
 * validator gives the verdict, and result turns it into the returned value together with the
 * message and the rule.
 */
#include "engine/answers/attachments/AudioAnswer.h"

#include "engine/answers/AnswerValidators.h"

AudioAnswer::AudioAnswer(const QList<int> &attachmentIds, const boost::optional<int> &numericValue,
                         const ValidationItem &validation, qint64 minDuration, qint64 maxDuration)
    : BaseAttachmentAnswer(attachmentIds)
    , numericValue(numericValue)
    , validation(validation)
    , minDuration(minDuration)
    , maxDuration(maxDuration)
{
}

ValidationResult AudioAnswer::validate() const
{
    QString message;
    const bool ok = validateAudioDuration(minDuration, maxDuration, &validation, message);
    return result(ok, message, &validation);
}

void AudioAnswer::setDurationLimits(qint64 shortestMSec, qint64 longestMSec)
{
    // Integer division drops the remainder, so 1999 ms is kept as 1 s.
    minDuration = shortestMSec / 1000;
    maxDuration = longestMSec / 1000;
}
