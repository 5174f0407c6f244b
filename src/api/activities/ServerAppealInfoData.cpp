/*
 * Reads the control form, keeping a missing text key apart from an empty one and building the
 * inspectors through jsonRecordList.
 */
#include "ServerAppealInfoData.h"

#include "common/utils/JsonRecordReaders.h"

ServerAppealInfoData ServerAppealInfoData::fromJson(const QJsonObject &json)
{
    return ServerAppealInfoData(jsonTextUnlessMissing(json, QStringLiteral("knm_type")),
                                jsonTextUnlessMissing(json, QStringLiteral("dren_form")),
                                jsonRecordList<ServerInspectorData>(json.value(QLatin1String("inspectors"))));
}
