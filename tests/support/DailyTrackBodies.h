#pragma once

#include "TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

/** The timestamps of the features of one daily-track upload, in body order. */
inline QList<qint64> sentTrackTimes(const TestHttpServer::Request &request)
{
    QList<qint64> times;
    const QJsonArray features = QJsonDocument::fromJson(request.body)
                                    .object()
                                    .value(QStringLiteral("locations"))
                                    .toObject()
                                    .value(QStringLiteral("features"))
                                    .toArray();
    for (const QJsonValue &feature : features)
        times.append(feature.toObject().value(QStringLiteral("properties")).toObject()
                         .value(QStringLiteral("timestamp")).toVariant().toLongLong());
    return times;
}
