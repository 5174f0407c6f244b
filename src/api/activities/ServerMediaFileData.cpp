/*
 * Reads the server's part of a media file; numbers fall back to 0 and flags to false when a key is
 * missing or of another type.
 */
#include "ServerMediaFileData.h"

#include <QJsonValue>

ServerMediaFileData ServerMediaFileData::fromJson(const QJsonObject &json)
{
    // boost::none leaves signStatus absent. The subtitle members are not constructor arguments, so
    // they start empty and have to be filled afterwards.
    return ServerMediaFileData(json.value(QLatin1String("name")).toString(), json.value(QLatin1String("id")).toInt(0),
                               json.value(QLatin1String("duration")).toInt(0),
                               json.value(QLatin1String("position")).toInt(0),
                               json.value(QLatin1String("srt_url")).toString(),
                               json.value(QLatin1String("type")).toString(),
                               json.value(QLatin1String("url")).toString(),
                               json.value(QLatin1String("sign_required")).toBool(false),
                               json.value(QLatin1String("signed")).toBool(false), boost::none);
}
