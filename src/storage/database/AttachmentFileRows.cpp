#include "AttachmentFileRows.h"

#include "model/content/entities/AttachmentEntityData.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

/** The local paths the first column of the statement's rows gives; an address of the server is no file. */
boost::optional<QSet<QString>> pathsOf(const QString &statement)
{
    if (!QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen())
        return QSet<QString>();
    QSqlQuery query;
    query.prepare(statement);
    if (!query.exec()) {
        qWarning().noquote() << "The files the attachment rows name could not be read:" << query.lastError().text();
        return boost::none;
    }
    QSet<QString> paths;
    while (query.next()) {
        const QString path = query.value(0).toString();
        if (!path.isEmpty() && !AttachmentEntityData::isRemote(path))
            paths.insert(AttachmentFileRows::cleanPath(path));
    }
    return paths;
}

} // namespace

boost::optional<QSet<QString>> AttachmentFileRows::namedPaths(Rows rows)
{
    // The same test as AttachmentItem::isOnServer, in the row's own columns.
    return pathsOf(rows == Rows::Every
                       ? QStringLiteral("SELECT fileUrl FROM fileattachmentdata")
                       : QStringLiteral("SELECT fileUrl FROM fileattachmentdata WHERE coalesce(uploaded, 0) = 0 "
                                        "OR coalesce(serverUrl, '') = ''"));
}

boost::optional<QSet<QString>> AttachmentFileRows::choicePicturePaths(Rows rows)
{
    // The same test as AttachmentEntityData::serverAddress: a row whose url is the address holds no file yet.
    return pathsOf(rows == Rows::Every
                       ? QStringLiteral("SELECT url FROM attachmententitydata")
                       : QStringLiteral("SELECT url FROM attachmententitydata WHERE coalesce(serverUrl, '') = ''"));
}

QString AttachmentFileRows::cleanPath(const QString &path)
{
    const QString local = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    return QDir::cleanPath(QFileInfo(local).absoluteFilePath());
}
