/*
 * Reads a notice from JSON; only the id accepts a number, while a numeric name or key becomes
 * empty.
 */
#include "ServerNoticeData.h"

#include <QJsonValue>
#include <QVariant>

ServerNoticeData ServerNoticeData::fromJson(const QJsonObject &json)
{
    return ServerNoticeData(json.value(QLatin1String("id")).toVariant().toString(),
                            json.value(QLatin1String("name")).toString(), json.value(QLatin1String("key")).toString());
}
