#include "ServerFileRows.h"

#include <QFileInfo>

bool ServerFileRows::isUsable(const QString &path)
{
    // An empty file is what a download cut by a kill left behind: it is no more the file than none.
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && file.size() > 0;
}

const AttachmentItem *ServerFileRows::rowOf(const QList<AttachmentItem> &rows, int serverId)
{
    if (serverId == 0)
        return nullptr;
    const AttachmentItem *first = nullptr;
    for (const AttachmentItem &row : rows) {
        if (row.serverId != serverId)
            continue;
        if (isUsable(row.fileUrl))
            return &row;
        if (!first)
            first = &row;
    }
    return first;
}
