/*
 * Reads a paper template from JSON and turns it into a list item; a missing or non-numeric id
 * becomes 0.
 */
#include "ServerPaperTemplateData.h"

#include <QJsonValue>

ServerPaperTemplateData ServerPaperTemplateData::fromJson(const QJsonObject &json)
{
    return ServerPaperTemplateData(json.value(QLatin1String("id")).toInt(0),
                                   json.value(QLatin1String("name")).toString());
}

PaperTemplateItem toPaperTemplateItem(const ServerPaperTemplateData &data)
{
    return PaperTemplateItem(data.id, data.name, 0, false);
}
