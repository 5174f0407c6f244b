#pragma once

#include "api/answers/ServerGeoData.h"
#include "model/content/answers/PhotoCheckData.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

/** One component answer of the answers body. */
struct ServerAnswerComponentData
{
    /** An invalid variant goes out as null. */
    QVariant answer;
    int id = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    ServerGeoData geoData;
    /** Only the suspect checks are sent. */
    QList<PhotoCheckData> suspect;
    QString uuid;
    bool isValid = false;
    bool required = false;

    ServerAnswerComponentData() = default;
    /** Id, times and the position; the answer is left to the builder. */
    ServerAnswerComponentData(int id, qint64 startTime, qint64 endTime, const AnswerGeoData &geo);

    /** "geo_data" only with coordinates, "suspect" only with a suspect check. */
    QVariantMap toVariantMap() const;
};
