/*
 * Copies three text keys into a file record; toString() converts nothing, so missing, null or
 * numeric values become empty.
 */
#include "ServerActivityFileData.h"

#include <QJsonValue>

ServerActivityFileData ServerActivityFileData::fromJson(const QJsonObject &json)
{
    return ServerActivityFileData(json.value(QLatin1String("id")).toString(),
                                  json.value(QLatin1String("mime_type")).toString(),
                                  json.value(QLatin1String("name")).toString());
}
