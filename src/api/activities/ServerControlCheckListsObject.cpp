/*
 * Builds one group of check lists from three keys. A missing "object" or "subject" is parsed as an
 * empty object, which leaves its optional members absent.
 */
#include "ServerControlCheckListsObject.h"

#include "common/utils/JsonRecordReaders.h"

#include <QJsonValue>

ServerControlCheckListsObject ServerControlCheckListsObject::fromJson(const QJsonObject &json)
{
    return ServerControlCheckListsObject(
        ServerCheckListObjectData::fromJson(json.value(QLatin1String("object")).toObject()),
        ServerCheckListSubjectData::fromJson(json.value(QLatin1String("subject")).toObject()),
        jsonRecordList<ServerVaskReserveData>(json.value(QLatin1String("check_lists"))));
}
