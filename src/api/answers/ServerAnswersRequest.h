#pragma once

#include "api/answers/ServerAnswerChainData.h"

#include <QList>
#include <QVariantMap>

/** The body in which the answers of an execution reach the server. */
struct ServerAnswersRequest
{
    QList<ServerAnswerChainData> questionChains;

    /** {"question_chains": [...]}. */
    QVariantMap toVariantMap() const;
};
