/*
 * Turns the reply of an account search into a record, with an empty result standing for no
 * account.
 */
#include "ServerEsiaOidFindStatusResponse.h"

#include <QJsonValue>

ServerEsiaOidFindStatusResponse ServerEsiaOidFindStatusResponse::fromJson(const QJsonObject &json)
{
    const QJsonObject result = json.value(QLatin1String("result")).toObject();
    // Covers a missing, non-object or empty "result"; "stu" is then not read either.
    if (result.isEmpty())
        return ServerEsiaOidFindStatusResponse();
    // Text that is no number gives 0, not the -1 of a missing result.
    return ServerEsiaOidFindStatusResponse(result.value(QLatin1String("oid")).toString().toInt(nullptr, 10),
                                           result.value(QLatin1String("authDate")).toString(),
                                           result.value(QLatin1String("regDate")).toString(),
                                           json.value(QLatin1String("stu")).toString());
}
