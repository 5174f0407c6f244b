#pragma once

#include "model/content/answers/AnswerGeoData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** Where and how precisely a component of a selected chain was answered ("geo_data"). */
struct ServerGeoValueData
{
    QList<double> coordinates;
    qint64 timeline = 0;
    float accuracy = 0;
    float speed = 0;
    QString status;

    ServerGeoValueData() = default;
    ServerGeoValueData(const QList<double> &coordinates, qint64 timeline, float accuracy, float speed,
                       const QString &status);

    static ServerGeoValueData fromJson(const QJsonObject &json);

    bool operator==(const ServerGeoValueData &other) const;
    bool operator!=(const ServerGeoValueData &other) const { return !(*this == other); }
};

/** The position part of a stored answer; an unknown status word gives status 0. */
AnswerGeoData toAnswerGeoData(const ServerGeoValueData &geo);
