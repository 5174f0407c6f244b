#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

/** One control action of an activity card; its dates come in milliseconds since the epoch. */
struct ServerControlActionData
{
    QString name;
    QString vaskId;
    QString code;
    QDateTime beginDate; // invalid when the key is missing
    QDateTime endDate;
    bool isDone = false;
    bool isRemote = false;
    QString categoryName;

    ServerControlActionData() = default;
    ServerControlActionData(const QString &name, const QString &vaskId, const QString &code,
                            const QDateTime &beginDate, const QDateTime &endDate, bool isDone, bool isRemote,
                            const QString &categoryName)
        : name(name)
        , vaskId(vaskId)
        , code(code)
        , beginDate(beginDate)
        , endDate(endDate)
        , isDone(isDone)
        , isRemote(isRemote)
        , categoryName(categoryName)
    {
    }

    /** A present date that is null or not a number gives the start of the epoch, not an invalid date. */
    static ServerControlActionData fromJson(const QJsonObject &json);

    bool operator==(const ServerControlActionData &other) const
    {
        return name == other.name && vaskId == other.vaskId && code == other.code && beginDate == other.beginDate
            && endDate == other.endDate && isDone == other.isDone && isRemote == other.isRemote
            && categoryName == other.categoryName;
    }
    bool operator!=(const ServerControlActionData &other) const { return !(*this == other); }
};
