#pragma once

#include <QJsonObject>
#include <QString>

/** The status of an activity card. The activity cache keeps only the code. */
struct ServerActivityStatusData
{
    QString code;
    QString guid;
    QString name;

    ServerActivityStatusData() = default;
    ServerActivityStatusData(const QString &code, const QString &guid, const QString &name)
        : code(code), guid(guid), name(name)
    {
    }

    static ServerActivityStatusData fromJson(const QJsonObject &json);

    bool operator==(const ServerActivityStatusData &other) const
    {
        return code == other.code && guid == other.guid && name == other.name;
    }
    bool operator!=(const ServerActivityStatusData &other) const { return !(*this == other); }
};
