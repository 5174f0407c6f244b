/*
 * Combines the channel list and the media details, each read by its own type.
 */
#include "ServerGetRoomVaskVKSData.h"

#include "common/utils/JsonRecordReaders.h"

ServerGetRoomVaskVKSData ServerGetRoomVaskVKSData::fromJson(const QJsonObject &json)
{
    // Without "media_info" the reader still runs, on an empty object.
    return ServerGetRoomVaskVKSData(jsonRecordList<VksChannelData>(json.value(QLatin1String("allowed_channels"))),
                                    VksMediaInfoData::fromJson(json.value(QLatin1String("media_info")).toObject()));
}
