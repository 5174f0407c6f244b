/*
 * Reads a form from JSON; through toVariant an id or name of 12 becomes "12".
 */
#include "ServerFormData.h"

#include <QJsonValue>
#include <QVariant>

ServerFormData ServerFormData::fromJson(const QJsonObject &json)
{
    return ServerFormData(json.value(QLatin1String("id")).toVariant().toString(),
                          json.value(QLatin1String("name")).toVariant().toString());
}
