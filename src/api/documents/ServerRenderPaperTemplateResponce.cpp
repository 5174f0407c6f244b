/*
 * Reads a rendered file's details from JSON and splits its preview names into a list.
 */
#include "ServerRenderPaperTemplateResponce.h"

#include "common/utils/JsonUtils.h"

#include <QJsonValue>

ServerRenderPaperTemplateResponce ServerRenderPaperTemplateResponce::fromJson(const QJsonObject &json)
{
    // The server sends the names in one text, separated by single spaces.
    const QString images = json.value(QLatin1String("images")).toString();
    // "a.png b.png" gives two names, and a double space gives an empty one between them.
    // KeepEmptyParts also turns an empty text into one empty name, so the list is not empty.
    return ServerRenderPaperTemplateResponce(json.value(QLatin1String("id")).toInt(0),
                                             json.value(QLatin1String("name")).toString(),
                                             json.value(QLatin1String("url")).toString(),
                                             jsonInt64Value(json, QStringLiteral("size")),
                                             images.split(QLatin1Char(' '), Qt::KeepEmptyParts));
}
