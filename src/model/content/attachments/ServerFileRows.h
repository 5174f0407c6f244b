#pragma once

#include "model/content/attachments/AttachmentItem.h"

#include <QList>
#include <QString>

/**
 * Which stored row a file the server names is. Rows of one server file may be several (an older release stored a
 * row at every opening): the one that holds the file on the device is it, else the first one. The opening's
 * downloads and the build of the server's answers both ask here, so that the answer names the row whose file is on
 * the phone and no second copy is fetched.
 */
class ServerFileRows
{
public:
    /** A file an answer can show and send: a regular file with at least one byte. */
    static bool isUsable(const QString &path);
    /** The row of the server file among the rows; none when no row has its server id. */
    static const AttachmentItem *rowOf(const QList<AttachmentItem> &rows, int serverId);
};
