/*
 * Reads one request's state from JSON, splitting "sign_info" into parts.
 */
#include "ServerSignRequestStatusData.h"

#include <QJsonValue>

ServerSignRequestStatusData ServerSignRequestStatusData::fromJson(const QJsonObject &json)
{
    // The text "a  b" with two blanks gives "a", "" and "b", so later parts keep their index.
    return ServerSignRequestStatusData(
        json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("status")).toString(),
        json.value(QLatin1String("sign_info")).toString().split(QLatin1Char(' '), Qt::KeepEmptyParts),
        json.value(QLatin1String("esia_oid")).toString(), json.value(QLatin1String("sign_type")).toString());
}
