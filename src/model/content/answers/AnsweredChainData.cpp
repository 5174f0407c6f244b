#include "model/content/answers/AnsweredChainData.h"

namespace {
// Marks a missing execution id in developer logs.
const int absentExecutionId = -666;
} // namespace

QString AnsweredChainData::toString() const
{
    return QStringLiteral("{ id:%1, answeredPosition:%2, position:%3, executionId:%4, name: \"%5\", ...}")
        .arg(id)
        .arg(answeredPosition)
        .arg(position)
        .arg(executionId.value_or(absentExecutionId))
        .arg(name);
}
