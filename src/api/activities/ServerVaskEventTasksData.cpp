/*
 * Reads one event object into four texts, a flag and four reply lists, which share one element
 * type and one list reader.
 */
#include "ServerVaskEventTasksData.h"

#include "common/utils/JsonRecordReaders.h"

#include <QJsonValue>

ServerVaskEventTasksData ServerVaskEventTasksData::fromJson(const QJsonObject &json)
{
    // toBool(false) takes only a JSON boolean, so 1 or "true" gives false. The last four arguments
    // have the same type; a changed order would compile and file replies under the wrong kind of
    // step.
    return ServerVaskEventTasksData(json.value(QLatin1String("appeal_id")).toString(),
                                    json.value(QLatin1String("subservice_id")).toString(),
                                    json.value(QLatin1String("active_task_id")).toString(),
                                    json.value(QLatin1String("subservice_guid")).toString(),
                                    json.value(QLatin1String("autocomplete")).toBool(false),
                                    jsonRecordList<ServerVaskReserveData>(json.value(QLatin1String("vask_documents"))),
                                    jsonRecordList<ServerVaskReserveData>(json.value(QLatin1String("vask_entities"))),
                                    jsonRecordList<ServerVaskReserveData>(json.value(QLatin1String("vask_xsdTabs"))),
                                    jsonRecordList<ServerVaskReserveData>(json.value(QLatin1String("vask_checkLists"))));
}
