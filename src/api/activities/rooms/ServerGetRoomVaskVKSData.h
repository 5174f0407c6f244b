#pragma once

#include "api/activities/rooms/VksChannelData.h"
#include "api/activities/rooms/VksMediaInfoData.h"

#include <QJsonObject>
#include <QList>

/** What a client needs to join an activity's video room. */
struct ServerGetRoomVaskVKSData
{
    QList<VksChannelData> allowedChannels;
    VksMediaInfoData mediaInfo;

    ServerGetRoomVaskVKSData() = default;
    ServerGetRoomVaskVKSData(const QList<VksChannelData> &allowedChannels, const VksMediaInfoData &mediaInfo)
        : allowedChannels(allowedChannels), mediaInfo(mediaInfo)
    {
    }

    /** Every element of "allowed_channels" gives a channel, read from an empty object when it is none. */
    static ServerGetRoomVaskVKSData fromJson(const QJsonObject &json);

    bool operator==(const ServerGetRoomVaskVKSData &other) const
    {
        return allowedChannels == other.allowedChannels && mediaInfo == other.mediaInfo;
    }
    bool operator!=(const ServerGetRoomVaskVKSData &other) const { return !(*this == other); }
};
