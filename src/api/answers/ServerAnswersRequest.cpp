/*
 * Writes the outermost map of the answers; the nested maps come from each chain's writer, in list
 * order.
 */
#include "api/answers/ServerAnswersRequest.h"

#include <QVariantList>

QVariantMap ServerAnswersRequest::toVariantMap() const
{
    QVariantList chainMaps;
    chainMaps.reserve(questionChains.size());
    for (const ServerAnswerChainData &chain : questionChains)
        chainMaps.append(chain.toVariantMap());
    return {{QStringLiteral("question_chains"), chainMaps}};
}
