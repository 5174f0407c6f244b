#include "TaskFileEntry.h"

#include <QFileInfo>
#include <QUrl>

// Only the path is examined, so a query adds nothing: "a/report.v2.pdf?x=1" gives "report.v2" and
// "pdf".
TaskFileEntry taskFileFromUrl(const QString &url)
{
    const QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    const QFileInfo file(path);
    return TaskFileEntry(url, file.completeBaseName(), file.suffix(), 0);
}
