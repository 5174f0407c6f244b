#pragma once

#include "api/answers/ServerAnswersRequest.h"

#include <QVariantMap>

/** The answers of an execution handed over as a backup, or as the input of a paper template. */
struct ServerBackupsRequest
{
    ServerAnswersRequest answers;

    ServerBackupsRequest() = default;
    explicit ServerBackupsRequest(const ServerAnswersRequest &answers)
        : answers(answers)
    {
    }

    /** {"data": the answers body}. */
    QVariantMap toVariantMap() const { return {{QStringLiteral("data"), answers.toVariantMap()}}; }
};
