#pragma once

#include <QJsonObject>
#include <QString>

/** Where and how to join a video room; every value is the server's text, times included. */
struct VksMediaInfoData
{
    QString roomId;
    QString pin;
    QString roomName;
    QString roomUid;
    QString startTime;
    QString mediaConnectionType;
    QString mediaServerUrl;

    VksMediaInfoData() = default;
    VksMediaInfoData(const QString &roomId, const QString &pin, const QString &roomName, const QString &roomUid,
                     const QString &startTime, const QString &mediaConnectionType, const QString &mediaServerUrl)
        : roomId(roomId)
        , pin(pin)
        , roomName(roomName)
        , roomUid(roomUid)
        , startTime(startTime)
        , mediaConnectionType(mediaConnectionType)
        , mediaServerUrl(mediaServerUrl)
    {
    }

    /** Takes the "media_info" object; a missing step of a key path gives empty texts below it. */
    static VksMediaInfoData fromJson(const QJsonObject &json);

    bool operator==(const VksMediaInfoData &other) const
    {
        return roomId == other.roomId && pin == other.pin && roomName == other.roomName && roomUid == other.roomUid
            && startTime == other.startTime && mediaConnectionType == other.mediaConnectionType
            && mediaServerUrl == other.mediaServerUrl;
    }
    bool operator!=(const VksMediaInfoData &other) const { return !(*this == other); }
};
