#include "AttachmentFileRows.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

boost::optional<QSet<QString>> AttachmentFileRows::namedPaths(Rows rows)
{
    if (!QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen())
        return QSet<QString>();
    // The same test as AttachmentItem::isOnServer, in the row's own columns.
    QSqlQuery query;
    query.prepare(rows == Rows::Every
                      ? QStringLiteral("SELECT fileUrl FROM fileattachmentdata")
                      : QStringLiteral("SELECT fileUrl FROM fileattachmentdata WHERE coalesce(uploaded, 0) = 0 "
                                       "OR coalesce(serverUrl, '') = ''"));
    if (!query.exec()) {
        qWarning().noquote() << "The files the attachment rows name could not be read:" << query.lastError().text();
        return boost::none;
    }
    QSet<QString> paths;
    while (query.next()) {
        const QString path = query.value(0).toString();
        if (!path.isEmpty())
            paths.insert(cleanPath(path));
    }
    return paths;
}

QString AttachmentFileRows::cleanPath(const QString &path)
{
    const QString local = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    return QDir::cleanPath(QFileInfo(local).absoluteFilePath());
}
