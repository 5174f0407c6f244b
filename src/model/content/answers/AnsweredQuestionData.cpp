#include "model/content/answers/AnsweredQuestionData.h"

QString AnsweredQuestionData::toString() const
{
    // Texts are appended, not substituted, so a "%1" inside a title stays as it is.
    return QStringLiteral("{ id:") + QString::number(id) + QStringLiteral(", chainId:") + QString::number(chainId)
        + QStringLiteral(", answeredPosition:") + QString::number(answeredPosition)
        + QStringLiteral(", executionId:") + QString::number(executionId) + QStringLiteral(", title: \"") + title
        + QStringLiteral("\", description: \"") + description + QStringLiteral("\", ..., position:")
        + QString::number(position) + QStringLiteral("}");
}
