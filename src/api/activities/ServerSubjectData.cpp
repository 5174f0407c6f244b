/*
 * Reads four optional texts through one helper, which keeps a missing key apart from an empty
 * text.
 */
#include "ServerSubjectData.h"

#include "common/utils/JsonRecordReaders.h"

ServerSubjectData ServerSubjectData::fromJson(const QJsonObject &json)
{
    // The arguments share one type, so a swapped pair would still compile.
    return ServerSubjectData(jsonTextUnlessMissing(json, QStringLiteral("subject_name")),
                             jsonTextUnlessMissing(json, QStringLiteral("subject_inn")),
                             jsonTextUnlessMissing(json, QStringLiteral("subject_ogrn")),
                             jsonTextUnlessMissing(json, QStringLiteral("subject_type_id")));
}
