#pragma once

#include <QJsonObject>
#include <QString>

/** One entry of the execution reply's "attachments": a file that entity values refer to by id. */
struct ServerReserveAttachmentData
{
    int id = 0;
    QString url;

    ServerReserveAttachmentData() = default;
    ServerReserveAttachmentData(int id, const QString &url)
        : id(id)
        , url(url)
    {
    }

    static ServerReserveAttachmentData fromJson(const QJsonObject &json)
    {
        return ServerReserveAttachmentData(json.value(QLatin1String("id")).toInt(0),
                                           json.value(QLatin1String("url")).toString());
    }

    const QString &getUrl() const { return url; }

    bool operator==(const ServerReserveAttachmentData &other) const { return id == other.id && url == other.url; }
    bool operator!=(const ServerReserveAttachmentData &other) const { return !(*this == other); }
};
