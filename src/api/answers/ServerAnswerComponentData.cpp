#include "api/answers/ServerAnswerComponentData.h"

#include "business/task_progress/answers/ComponentItem.h"

#include <QVariantList>

ServerAnswerComponentData::ServerAnswerComponentData(const ComponentItem &item)
    : id(item.key.componentId)
    , startTime(item.startTime)
    , endTime(item.endTime)
    , geoData(AnswerGeoData::fromComponentItem(item))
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

    QVariantList suspectMaps;
    for (const PhotoCheckData &check : suspect) {
        if (check.isSuspect())
            suspectMaps.append(check.toVariantMap());
    }
    if (!suspectMaps.isEmpty())
        map.insert(QStringLiteral("suspect"), suspectMaps);
    return map;
}
