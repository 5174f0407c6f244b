/*
 * Builds a component answer from its position and times, then writes it as a map in which position
 * and suspect checks appear only when there is something to send.
 */
#include "api/answers/ServerAnswerComponentData.h"

#include <QVariantList>

// Answer, uuid, flags and checks keep their defaults here and must be set before writing.
ServerAnswerComponentData::ServerAnswerComponentData(int id, qint64 startTime, qint64 endTime,
                                                     const AnswerGeoData &geo)
    : id(id)
    , startTime(startTime)
    , endTime(endTime)
    , geoData(geo)
{
}

QVariantMap ServerAnswerComponentData::toVariantMap() const
{
    QVariantMap map{
        {QStringLiteral("answer"), answer},
        {QStringLiteral("id"), id},
        {QStringLiteral("start_time"), startTime},
        {QStringLiteral("end_time"), endTime},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("isValid"), isValid},
        {QStringLiteral("required"), required},
    };
    if (!geoData.isEmpty())
        map.insert(QStringLiteral("geo_data"), geoData.toVariantMap());

    // Filtered before the emptiness test: three checks with none suspect leave the key out, one
    // suspect gives a list of one.
    QVariantList suspectMaps;
    for (const PhotoCheckData &check : suspect) {
        if (check.isSuspect())
            suspectMaps.append(check.toVariantMap());
    }
    if (!suspectMaps.isEmpty())
        map.insert(QStringLiteral("suspect"), suspectMaps);
    return map;
}
