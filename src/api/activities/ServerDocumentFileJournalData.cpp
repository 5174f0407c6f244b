/*
 * Reads one stored file. The size goes through a 64-bit reader, as toInt() would give 0 for
 * anything above 2147483647.
 */
#include "ServerDocumentFileJournalData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonValue>

ServerDocumentFileJournalData ServerDocumentFileJournalData::fromJson(const QJsonObject &json)
{
    // "a b" in "images" gives two parts, "a" and "b"; with two spaces between them an empty part
    // stands in the middle. A missing key gives one empty part.
    return ServerDocumentFileJournalData(
        json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("name")).toString(),
        json.value(QLatin1String("url")).toString(), jsonInt64Value(json, QStringLiteral("size")),
        json.value(QLatin1String("images")).toString().split(QLatin1Char(' '), Qt::KeepEmptyParts),
        ServerSignDocumentsResponse::fromJson(json.value(QLatin1String("sign_request")).toObject()));
}
