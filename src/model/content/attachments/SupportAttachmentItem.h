#pragma once

#include <QString>

/** One file of a support issue; the uploader replaces it with the reply's id and address. */
struct SupportAttachmentItem
{
    /** Server id. */
    int id = 0;
    QString filePath;
    /** Address the upload returned. */
    QString url;

    SupportAttachmentItem() = default;
    SupportAttachmentItem(int id, const QString &filePath, const QString &url)
        : id(id)
        , filePath(filePath)
        , url(url)
    {
    }

    bool operator==(const SupportAttachmentItem &other) const
    {
        return id == other.id && filePath == other.filePath && url == other.url;
    }
    bool operator!=(const SupportAttachmentItem &other) const { return !(*this == other); }
};
