#pragma once

#include "model/content/attachments/AttachmentItem.h"

#include <QJsonObject>
#include <QString>

/** The server's reply to every file upload. */
struct ServerAttachmentData
{
    int id = 0;
    QString url;
    qint64 size = 0; // bytes

    ServerAttachmentData() = default;
    ServerAttachmentData(int id, const QString &url, qint64 size) : id(id), url(url), size(size) {}

    /** "size" is a whole JSON number, so that files of 2 GiB and more keep their size. */
    static ServerAttachmentData fromJson(const QJsonObject &json);

    bool operator==(const ServerAttachmentData &other) const
    {
        return id == other.id && url == other.url && size == other.size;
    }
    bool operator!=(const ServerAttachmentData &other) const { return !(*this == other); }
};

/** A fresh attachment holding only the reply's address, server id and size; the caller merges it. */
AttachmentItem makeAttachmentItem(const ServerAttachmentData &reply);
