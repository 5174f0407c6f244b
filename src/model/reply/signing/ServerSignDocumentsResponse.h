#pragma once

#include "model/reply/signing/ServerSignRequestStatusData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

/** A sign request as the platform returns it, alone or under a document file's "sign_request". */
struct ServerSignDocumentsResponse
{
    int actorId = 0;
    QList<int> documentFileIds;
    QString executionId;
    int id = 0;
    int questionComponentId = 0;
    QString status;
    /** Absent when the reply has no "requests"; present, maybe empty, otherwise. */
    boost::optional<QList<ServerSignRequestStatusData>> requests;

    ServerSignDocumentsResponse() = default;
    ServerSignDocumentsResponse(int actorId, const QList<int> &documentFileIds, const QString &executionId, int id,
                                int questionComponentId, const QString &status,
                                const boost::optional<QList<ServerSignRequestStatusData>> &requests)
        : actorId(actorId)
        , documentFileIds(documentFileIds)
        , executionId(executionId)
        , id(id)
        , questionComponentId(questionComponentId)
        , status(status)
        , requests(requests)
    {
    }

    static ServerSignDocumentsResponse fromJson(const QJsonObject &json);

    bool operator==(const ServerSignDocumentsResponse &other) const
    {
        return actorId == other.actorId && documentFileIds == other.documentFileIds
            && executionId == other.executionId && id == other.id
            && questionComponentId == other.questionComponentId && status == other.status
            && requests == other.requests;
    }
    bool operator!=(const ServerSignDocumentsResponse &other) const { return !(*this == other); }
};

/** One id per element: numbers and numeric texts as whole numbers, anything else 0. */
QList<int> documentFileIdsFromJson(const QJsonArray &array);
QList<ServerSignRequestStatusData> signRequestStatusesFromJson(const QJsonArray &array);
