/*
 * Reads one possible signer from JSON; missing or mistyped fields become 0 or empty text without
 * an error.
 */
#include "ServerSignSignersResponse.h"

#include <QJsonValue>

ServerSignSignersResponse ServerSignSignersResponse::fromJson(const QJsonObject &json)
{
    return ServerSignSignersResponse(json.value(QLatin1String("id")).toInt(),
                                     json.value(QLatin1String("label")).toString(),
                                     json.value(QLatin1String("esia_oid")).toString());
}
