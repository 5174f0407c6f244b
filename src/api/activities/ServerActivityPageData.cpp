/*
 * Reads one page of activities with its totals. A total that is missing or not an integer number,
 * such as the text "12", becomes 0.
 */
#include "ServerActivityPageData.h"

#include "common/utils/JsonRecordReaders.h"

#include <QJsonValue>

ServerActivityPageData ServerActivityPageData::fromJson(const QJsonObject &json, int activityTypeId)
{
    return ServerActivityPageData(json.value(QLatin1String("total_pages")).toInt(0),
                                  jsonRecordList<ServerActivityData>(json.value(QLatin1String("content")),
                                                                     [activityTypeId](const QJsonObject &element) {
                                                                         // The activity reader needs an id that the element
                                                                         // does not supply, so the lambda captures it by
                                                                         // value and adds it to each call.
                                                                         return ServerActivityData::fromJson(
                                                                             element, activityTypeId);
                                                                     }),
                                  json.value(QLatin1String("total_elements")).toInt(0));
}
