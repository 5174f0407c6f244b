/*
 * Writes a chain as a map, with each question written by its own type in list order.
 */
#include "api/answers/ServerAnswerChainData.h"

#include <QVariantList>

QVariantMap ServerAnswerChainData::toVariantMap() const
{
    QVariantList questionMaps;
    questionMaps.reserve(questions.size());
    for (const ServerAnswerQuestionData &question : questions)
        questionMaps.append(question.toVariantMap());
    QVariantMap map{{QStringLiteral("id"), id},
                    {QStringLiteral("questions"), questionMaps},
                    {QStringLiteral("isValid"), true}};
    // Tests whether the optional is set, not its value, so an id of 0 is written too.
    if (selectedChainId)
        map.insert(QStringLiteral("selected_chain_id"), *selectedChainId);
    return map;
}
