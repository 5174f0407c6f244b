#pragma once

#include <QJsonObject>
#include <QString>

/** One file of an activity document; a numeric "id" reads as an empty text. */
struct ServerActivityFileData
{
    QString id;
    QString mimeType;
    QString name;

    ServerActivityFileData() = default;
    ServerActivityFileData(const QString &id, const QString &mimeType, const QString &name)
        : id(id), mimeType(mimeType), name(name)
    {
    }

    static ServerActivityFileData fromJson(const QJsonObject &json);

    bool operator==(const ServerActivityFileData &other) const
    {
        return id == other.id && mimeType == other.mimeType && name == other.name;
    }
    bool operator!=(const ServerActivityFileData &other) const { return !(*this == other); }
};
