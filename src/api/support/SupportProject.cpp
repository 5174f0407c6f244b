/*
 * Parses a support project and hands each of its topics to SupportTopic::fromJson.
 */
#include "SupportProject.h"

#include <QJsonArray>
#include <QJsonValue>

SupportProject SupportProject::fromJson(const QJsonObject &json)
{
    // Topics keep the reply's order, not sorted by position; a missing array gives an empty list.
    QList<SupportTopic> topics;
    const QJsonArray array = json.value(QLatin1String("support_topics")).toArray();
    topics.reserve(array.size());
    for (const QJsonValue &topic : array)
        topics.append(SupportTopic::fromJson(topic.toObject()));
    return SupportProject(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("position")).toInt(0),
                          json.value(QLatin1String("name")).toString(), topics);
}
