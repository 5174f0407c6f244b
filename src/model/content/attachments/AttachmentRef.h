/*
 * Pairs a file's number with its address, reads the pair from a JSON object and compares it by
 * value.
 */
#pragma once

#include <QJsonObject>
#include <QString>

/** One file reference inside a gallery answer value. */
struct AttachmentRef
{
    int id = 0;
    QString url;

    AttachmentRef() = default;
    AttachmentRef(int id, const QString &url)
        : id(id)
        , url(url)
    {
    }

    static AttachmentRef fromJson(const QJsonObject &json)
    {
        /* A missing or non-numeric "id" gives 0, so {"id": "7"} reads as 0; a missing or
           non-string "url" gives an empty text. */
        return AttachmentRef(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("url")).toString());
    }

    bool operator==(const AttachmentRef &other) const { return id == other.id && url == other.url; }
    bool operator!=(const AttachmentRef &other) const { return !(*this == other); }
};
