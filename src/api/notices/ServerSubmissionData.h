#pragma once

#include "api/notices/ServerSubmissionDimensionData.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

/**
 * One submission of a notice. Its times come as seconds since the epoch and are held in local
 * time; a missing or null time is an invalid date-time.
 */
struct ServerSubmissionData
{
    QString id;
    QString number;
    int actorId = 0;
    QString status;
    QDateTime createdAt;
    QDateTime sentAt;
    QDateTime completedAt;
    QDateTime approvedAt;
    QDateTime considerationAt;
    QDateTime deliveredAt;
    QDateTime refusedAt;
    QString considerationStatus; // the server has no key of its own for it: always the status
    QList<ServerSubmissionDimensionData> dimensions;
    QString noticeName;
    QString formName;

    ServerSubmissionData() = default;
    ServerSubmissionData(const QString &id, const QString &number, int actorId, const QString &status,
                         const QDateTime &createdAt, const QDateTime &sentAt, const QDateTime &completedAt,
                         const QDateTime &approvedAt, const QDateTime &considerationAt, const QDateTime &deliveredAt,
                         const QDateTime &refusedAt, const QString &considerationStatus,
                         const QList<ServerSubmissionDimensionData> &dimensions, const QString &noticeName,
                         const QString &formName);

    static ServerSubmissionData fromJson(const QJsonObject &json);

    bool operator==(const ServerSubmissionData &other) const;
    bool operator!=(const ServerSubmissionData &other) const { return !(*this == other); }
};
