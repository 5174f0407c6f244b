#pragma once

#include <QJsonObject>
#include <QString>

/** One notice; its key addresses it in the submission requests. */
struct ServerNoticeData
{
    QString id; // a number sent by the server gives its text
    QString name;
    QString key;

    ServerNoticeData() = default;
    ServerNoticeData(const QString &id, const QString &name, const QString &key) : id(id), name(name), key(key) {}

    static ServerNoticeData fromJson(const QJsonObject &json);

    bool operator==(const ServerNoticeData &other) const
    {
        return id == other.id && name == other.name && key == other.key;
    }
    bool operator!=(const ServerNoticeData &other) const { return !(*this == other); }
};
