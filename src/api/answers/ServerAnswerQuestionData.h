#pragma once

#include "api/answers/ServerAnswerComponentData.h"

#include <QList>
#include <QVariantMap>

/** One question of the answers body with its sent components. */
struct ServerAnswerQuestionData
{
    int id = 0;
    QList<ServerAnswerComponentData> components;

    ServerAnswerQuestionData() = default;
    explicit ServerAnswerQuestionData(int id)
        : id(id)
    {
    }

    /** Each write carries a new random "uuid"; the server takes it as the id of this sending. */
    QVariantMap toVariantMap() const;
};
