#include "AccountDataShelf.h"

#include "storage/dao/SqlTransaction.h"

#include "common/utils/FileUtils.h"
#include "common/utils/KeptFile.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/UnsentExecutions.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString shelfFolder = QStringLiteral("kept");
const QString mediaFolder = QStringLiteral("media");
const QString databaseName = QStringLiteral("db_name.sqlite");
const QString partialSuffix = QStringLiteral(".partial");

QString dataPath()
{
    return writableDataDir(QString()).absolutePath();
}

QString livePath(const QString &name)
{
    return QDir(dataPath()).filePath(name);
}

bool countRows(const QString &statement, int *count)
{
    QSqlQuery query;
    query.prepare(statement);
    if (!query.exec() || !query.next()) {
        qWarning().noquote() << "Unsent work could not be counted:" << query.lastError().text();
        return false;
    }
    *count = query.value(0).toInt();
    return true;
}

void removeJournals(const QString &databasePath)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(databasePath + QLatin1String(suffix));
}

/**
 * Moves every file under from to the same place under to. A file whose place is taken stays where it is;
 * false then, or when a file could not be moved.
 */
bool moveFilesInto(const QString &from, const QString &to)
{
    bool whole = true;
    const QDir source(from);
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (QFileInfo::exists(target) || !QDir().mkpath(QFileInfo(target).absolutePath())
            || !QFile::rename(file, target)) {
            qWarning() << "A file of a set-aside cut short stays aside:" << file;
            whole = false;
        }
    }
    return whole;
}

// A set-aside cut short by a kill: its media goes back where it came from, the rest is a copy. Files made
// in the media folder since then stay beside them; nothing of the media is removed.
bool clearPartial(const QString &partial)
{
    if (!QFileInfo::exists(partial))
        return true;
    const QString media = QDir(partial).filePath(mediaFolder);
    if (QFileInfo::exists(media)) {
        const bool back = QFileInfo::exists(livePath(mediaFolder)) ? moveFilesInto(media, livePath(mediaFolder))
                                                                    : QDir().rename(media, livePath(mediaFolder));
        if (!back)
            return false;
    }
    return QDir(partial).removeRecursively();
}

// The database file as it lies, outside any transaction: what a copy made by the database itself cannot
// read is still kept as it was.
bool copyDatabaseFile(const QString &copy, QString *error)
{
    // What the failed copy began is no copy.
    QFile::remove(copy);
    QString reason;
    if (KeptFile::copy(DatabaseManager::databasePath(), copy, &reason) == KeptFile::Written)
        return true;
    *error = QStringLiteral("the database file cannot be copied: %1").arg(reason);
    return false;
}

} // namespace

UnsentWork AccountDataShelf::unsentWork()
{
    UnsentWork work;
    const boost::optional<int> executions = UnsentExecutions::count();
    work.executions = executions.value_or(0);
    work.unreadable = !executions;
    if (!countRows(QStringLiteral("SELECT COUNT(*) FROM dailytracklocationdata"), &work.trackPoints))
        work.unreadable = true;
    return work;
}

QString AccountDataShelf::accountKey(int id, const QString &email)
{
    if (id > 0)
        return QString::number(id);
    const QString name = email.trimmed().toLower();
    if (name.isEmpty())
        return QString();
    // A sign-in name is no file name: its digest is.
    return QStringLiteral("name-")
           + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString AccountDataShelf::shelfPath()
{
    return writableDataDir(shelfFolder).absolutePath();
}

bool AccountDataShelf::holds(const QString &key)
{
    return !key.isEmpty() && QFileInfo::exists(QDir(shelfPath()).filePath(key));
}

bool AccountDataShelf::holdsAny()
{
    return !QDir(shelfPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

bool AccountDataShelf::keepsDatabase(const QString &key)
{
    return holds(key) && QFileInfo::exists(QDir(QDir(shelfPath()).filePath(key)).filePath(databaseName));
}

bool AccountDataShelf::clearPartialSetAside(const QString &key)
{
    if (key.isEmpty())
        return true;
    if (clearPartial(QDir(shelfPath()).filePath(key) + partialSuffix))
        return true;
    qWarning() << "A set-aside cut short cannot be undone";
    return false;
}

bool AccountDataShelf::setAside(const QString &key, QString *error)
{
    const auto fail = [error](const QString &reason) {
        qWarning().noquote() << "The account's data was not set aside:" << reason;
        if (error)
            *error = reason;
        return false;
    };
    if (key.isEmpty())
        return fail(QStringLiteral("no account to keep it under"));
    const QDir shelf(shelfPath());
    const QString kept = shelf.filePath(key);
    const QString partial = kept + partialSuffix;
    if (QFileInfo::exists(kept))
        return fail(QStringLiteral("data of this account is set aside already and was not given back"));
    if (!clearPartial(partial) || !QDir().mkpath(partial))
        return fail(QStringLiteral("the folder for it cannot be made"));

    // A copy made by the database itself holds every committed row, whatever its journal holds.
    const QString copy = QDir(partial).filePath(databaseName);
    QSqlQuery vacuum;
    vacuum.prepare(QStringLiteral("VACUUM INTO :path"));
    vacuum.bindValue(QStringLiteral(":path"), copy);
    if (!vacuum.exec()) {
        QString reason = vacuum.lastError().text();
        // A database the copy cannot read (a damaged file) is kept as it lies; a full disk stops here.
        const bool copied = !isLackOfSpaceText(reason) && copyDatabaseFile(copy, &reason);
        if (!copied) {
            QDir(partial).removeRecursively();
            return fail(reason);
        }
        qWarning().noquote() << "The database could not be copied by itself, its file is kept as it lies:"
                             << vacuum.lastError().text();
    }
    const QString media = livePath(mediaFolder);
    const QString keptMedia = QDir(partial).filePath(mediaFolder);
    if (QFileInfo::exists(media) && !QDir().rename(media, keptMedia)) {
        QDir(partial).removeRecursively();
        return fail(QStringLiteral("the media folder cannot be moved"));
    }
    if (!QDir().rename(partial, kept)) {
        if (QFileInfo::exists(keptMedia))
            QDir().rename(keptMedia, media);
        QDir(partial).removeRecursively();
        return fail(QStringLiteral("the set-aside folder cannot be named"));
    }
    qInfo() << "The account's unsent data is set aside";
    return true;
}

bool AccountDataShelf::bringBack(const QString &key, QString *error)
{
    if (!holds(key))
        return true;
    const auto fail = [error](const QString &reason) {
        qWarning().noquote() << "The account's data set aside was not given back:" << reason;
        if (error)
            *error = reason;
        return false;
    };
    const QDir kept(QDir(shelfPath()).filePath(key));
    const QString database = DatabaseManager::databasePath();
    const QString media = livePath(mediaFolder);
    // Without its database the folder was being given back when the program ended: the live database is
    // the one it held.
    const bool keptDatabase = QFileInfo::exists(kept.filePath(databaseName));
    // An empty media folder made anew since the removal holds nothing of anybody.
    if (QFileInfo::exists(media) && QDir(media).isEmpty())
        QDir().rmdir(media);
    if ((keptDatabase && QFileInfo::exists(database)) || QFileInfo::exists(media))
        return fail(QStringLiteral("the data in place was not removed"));
    if (keptDatabase) {
        // What the removed database left beside it would be played into the one given back.
        removeJournals(database);
        if (!QFile::rename(kept.filePath(databaseName), database))
            return fail(QStringLiteral("the database cannot be moved back"));
    }
    if (QFileInfo::exists(kept.filePath(mediaFolder)) && !QDir().rename(kept.filePath(mediaFolder), media))
        return fail(QStringLiteral("the media folder cannot be moved back"));
    if (!QDir(kept.absolutePath()).removeRecursively())
        qWarning() << "The emptied set-aside folder stays";
    qInfo() << "The account's data set aside is given back";
    return true;
}

bool AccountDataShelf::keepAsideWith(const QString &key, const QString &filePath)
{
    // What is still being put aside or given back is no place to add to.
    if (!keepsDatabase(key) || filePath.isEmpty())
        return false;
    const QString media = QDir::cleanPath(livePath(mediaFolder));
    const QString file = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    if (!file.startsWith(media + QLatin1Char('/')) || !QFileInfo(file).isFile())
        return false;
    const QString target = QDir(QDir(QDir(shelfPath()).filePath(key)).filePath(mediaFolder))
                               .filePath(QDir(media).relativeFilePath(file));
    if (QFileInfo::exists(target) || !QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::rename(file, target)) {
        qWarning() << "A file of the account set aside stays in the media in place:" << file;
        return false;
    }
    qInfo() << "A file of the account set aside joins its data:" << target;
    return true;
}

bool AccountDataShelf::writeAside(const QString &key, const std::function<bool(QSqlDatabase &)> &writes)
{
    // What is still being put aside or given back is no place to write to.
    if (!keepsDatabase(key))
        return true;
    const QString connection = QStringLiteral("set-aside-") + key;
    bool written = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(QDir(QDir(shelfPath()).filePath(key)).filePath(databaseName));
        if (!database.open()) {
            qWarning().noquote() << "The database set aside cannot be opened:" << database.lastError().text();
        } else {
            SqlTransaction transaction(connection);
            written = writes(database) && transaction.commit();
            if (!written)
                qWarning().noquote() << "The writes to the database set aside are not kept:"
                                     << database.lastError().text();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}
