/*
 * Reads earlier injunctions from JSON, one at a time or as a list through the shared list reader.
 */
#include "ServerPreviousInjunctionData.h"

#include "api/injunctions/InjunctionJson.h"
#include "common/utils/JsonRecordReaders.h"

#include <QVariant>

ServerPreviousInjunctionData ServerPreviousInjunctionData::fromJson(const QJsonObject &json)
{
    // The id may be 7 or "7", and both become "7"; erknm_knm_id is taken from a JSON text only.
    return ServerPreviousInjunctionData(json.value(QLatin1String("id")).toVariant().toString(),
                                        injunctionDate(json.value(QLatin1String("issue_date"))),
                                        json.value(QLatin1String("erknm_knm_id")).toString());
}

QList<ServerPreviousInjunctionData> ServerPreviousInjunctionData::listFromJson(const QJsonArray &array)
{
    return jsonRecordList<ServerPreviousInjunctionData>(array);
}
