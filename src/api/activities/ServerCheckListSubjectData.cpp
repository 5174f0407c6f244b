#include "ServerCheckListSubjectData.h"

#include "app/utils/JsonRecordReaders.h"

ServerCheckListSubjectData ServerCheckListSubjectData::fromJson(const QJsonObject &json)
{
    return ServerCheckListSubjectData(jsonTextUnlessMissing(json, QStringLiteral("title")),
                                      jsonTextUnlessMissing(json, QStringLiteral("guid")));
}
