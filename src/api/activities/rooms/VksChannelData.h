#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

/** One channel (audio, video, screen) a participant of a video room may use. */
struct VksChannelData
{
    QString type;
    /** One entry per array element; an element that is not a text gives an empty entry. */
    QStringList permissions;
    QString startState;

    VksChannelData() = default;
    VksChannelData(const QString &type, const QStringList &permissions, const QString &startState)
        : type(type), permissions(permissions), startState(startState)
    {
    }

    static VksChannelData fromJson(const QJsonObject &json);

    bool operator==(const VksChannelData &other) const
    {
        return type == other.type && permissions == other.permissions && startState == other.startState;
    }
    bool operator!=(const VksChannelData &other) const { return !(*this == other); }
};
