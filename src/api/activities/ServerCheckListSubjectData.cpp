/*
 * Reads two optional texts through jsonTextUnlessMissing, so a missing key stays distinct from an
 * empty value.
 */
#include "ServerCheckListSubjectData.h"

#include "common/utils/JsonRecordReaders.h"

ServerCheckListSubjectData ServerCheckListSubjectData::fromJson(const QJsonObject &json)
{
    return ServerCheckListSubjectData(jsonTextUnlessMissing(json, QStringLiteral("title")),
                                      jsonTextUnlessMissing(json, QStringLiteral("guid")));
}
