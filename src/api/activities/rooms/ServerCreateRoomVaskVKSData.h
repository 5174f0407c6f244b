/*
 * A value type for the server's description of a newly opened room, filled by fromJson() and
 * compared field by field. No text is parsed or checked on the way in.
 */
#pragma once

#include <QJsonObject>
#include <QString>

/** The reply to opening an activity's video room; times stay the server's texts. */
struct ServerCreateRoomVaskVKSData
{
    /* 0 also stands for a value that could not be read: 3 gives 3, while 2.5 or "3" gives 0. */
    int activityTypeId = 0;
    QString appealId;
    QString name;
    QString pin;
    QString roomId;
    /* Kept unparsed, so equality compares spelling: two notations of the same moment count as
       different. */
    QString startTime;
    QString createdAt;
    QString updatedAt;

    ServerCreateRoomVaskVKSData() = default;
    /* Seven neighbouring texts follow the number, so a swapped pair compiles; keep the order in
       step with fromJson(). */
    ServerCreateRoomVaskVKSData(int activityTypeId, const QString &appealId, const QString &name, const QString &pin,
                                const QString &roomId, const QString &startTime, const QString &createdAt,
                                const QString &updatedAt)
        : activityTypeId(activityTypeId)
        , appealId(appealId)
        , name(name)
        , pin(pin)
        , roomId(roomId)
        , startTime(startTime)
        , createdAt(createdAt)
        , updatedAt(updatedAt)
    {
    }

    /** "activity_type_id" only from a whole JSON number; texts only from JSON strings. */
    static ServerCreateRoomVaskVKSData fromJson(const QJsonObject &json);

    bool operator==(const ServerCreateRoomVaskVKSData &other) const
    {
        return activityTypeId == other.activityTypeId && appealId == other.appealId && name == other.name
            && pin == other.pin && roomId == other.roomId && startTime == other.startTime
            && createdAt == other.createdAt && updatedAt == other.updatedAt;
    }
    bool operator!=(const ServerCreateRoomVaskVKSData &other) const { return !(*this == other); }
};
