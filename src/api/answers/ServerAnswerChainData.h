#pragma once

#include "api/answers/ServerAnswerQuestionData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QVariantMap>

/** One answered chain of the answers body. */
struct ServerAnswerChainData
{
    int id = 0;
    QList<ServerAnswerQuestionData> questions;
    /** The chain the server selected for this pass; written only when set. */
    boost::optional<int> selectedChainId;

    ServerAnswerChainData() = default;
    explicit ServerAnswerChainData(int id)
        : id(id)
    {
    }

    QVariantMap toVariantMap() const;
};
