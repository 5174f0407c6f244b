#pragma once

#include "TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

/** The features of one daily-track upload, in body order. */
inline QJsonArray sentTrackFeatures(const TestHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body)
        .object()
        .value(QStringLiteral("locations"))
        .toObject()
        .value(QStringLiteral("features"))
        .toArray();
}

/** The timestamps of the features of one daily-track upload, in body order. */
inline QList<qint64> sentTrackTimes(const TestHttpServer::Request &request)
{
    QList<qint64> times;
    for (const QJsonValue &feature : sentTrackFeatures(request))
        times.append(feature.toObject().value(QStringLiteral("properties")).toObject()
                         .value(QStringLiteral("timestamp")).toVariant().toLongLong());
    return times;
}

/** The latitudes of the features of one daily-track upload, in body order. */
inline QList<double> sentTrackLatitudes(const TestHttpServer::Request &request)
{
    QList<double> latitudes;
    for (const QJsonValue &feature : sentTrackFeatures(request))
        latitudes.append(feature.toObject().value(QStringLiteral("geometry")).toObject()
                             .value(QStringLiteral("coordinates")).toArray().at(0).toDouble());
    return latitudes;
}
