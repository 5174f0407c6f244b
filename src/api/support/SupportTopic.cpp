/*
 * Reads one topic from JSON, replacing missing or mistyped values with 0 or empty text.
 */
#include "SupportTopic.h"

#include <QJsonValue>

SupportTopic SupportTopic::fromJson(const QJsonObject &json)
{
    return SupportTopic(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("position")).toInt(0),
                        json.value(QLatin1String("name")).toString());
}
