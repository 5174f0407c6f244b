/*
 * Moves the database schema forward or back through a fixed list of numbered migrations, with the
 * DbVersion table recording where it stands. Going forward, migrateUpTo asks currentVersion, then
 * hands each newer migration to upAndRecord, which commits its statements together with its
 * version row. Going back, unrollTo runs the down lists from the newest and records the version it
 * reached. Both directions execute their lists through runStatements. The queries name no
 * connection, so they share the default one, and a transaction opened in one method stays open in
 * the next.
 */
#include "MigrationManager.h"

#include "storage/database/CacheTableStatements.h"
#include "storage/database/MigrationInit.h"
#include "storage/database/Migration_AnsweredComponentIndex.h"
#include "storage/database/Migration_AnsweredGeoPoints.h"
#include "storage/database/Migration_ChoicePictureAddresses.h"
#include "storage/database/Migration_EveryExecutionRevised.h"
#include "storage/database/Migration_ExecutionRevisions.h"
#include "storage/database/Migration_FileAttachmentIds.h"
#include "storage/database/Migration_HeldConferenceAnswers.h"
#include "storage/database/Migration_HeldExecutions.h"
#include "storage/database/Migration_KeptShownValues.h"
#include "storage/database/Migration_KnownCompletions.h"
#include "storage/database/Migration_LandedGrantsTakenBack.h"
#include "storage/database/Migration_LocalExecutionNumbers.h"
#include "storage/database/Migration_MediaServerUrl.h"
#include "storage/database/Migration_NewerServerCopies.h"
#include "storage/database/Migration_NewerServerCopyFiles.h"
#include "storage/database/Migration_NewerServerCopyInstances.h"
#include "storage/database/Migration_QueuedNotices.h"
#include "storage/database/Migration_RefusedExecutions.h"
#include "storage/database/Migration_SignRequestDocuments.h"
#include "storage/database/Migration_TakenRevisions.h"
#include "storage/database/Migration_SelectedAnswerIdentities.h"
#include "storage/database/Migration_SendTries.h"
#include "storage/database/Migration_TrackPointOwners.h"
#include "storage/database/Migration_TypedCardCheckLists.h"
#include "storage/database/Migration_UntoldRevisions.h"

#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

// The order is a rule: migrateUpTo walks the list from the front and unrollTo from the back, and
// neither sorts it.
const QList<QSharedPointer<MigrationInterface>> MigrationManager::migrations = {
    QSharedPointer<MigrationInterface>(new MigrationInit),
    QSharedPointer<MigrationInterface>(new Migration_MediaServerUrl),
    QSharedPointer<MigrationInterface>(new Migration_AnsweredGeoPoints),
    QSharedPointer<MigrationInterface>(new Migration_LocalExecutionNumbers),
    QSharedPointer<MigrationInterface>(new Migration_QueuedNotices),
    QSharedPointer<MigrationInterface>(new Migration_AnsweredComponentIndex),
    QSharedPointer<MigrationInterface>(new Migration_FileAttachmentIds),
    QSharedPointer<MigrationInterface>(new Migration_ExecutionRevisions),
    QSharedPointer<MigrationInterface>(new Migration_TakenRevisions),
    QSharedPointer<MigrationInterface>(new Migration_EveryExecutionRevised),
    QSharedPointer<MigrationInterface>(new Migration_LandedGrantsTakenBack),
    QSharedPointer<MigrationInterface>(new Migration_RefusedExecutions),
    QSharedPointer<MigrationInterface>(new Migration_SignRequestDocuments),
    QSharedPointer<MigrationInterface>(new Migration_UntoldRevisions),
    QSharedPointer<MigrationInterface>(new Migration_HeldConferenceAnswers),
    QSharedPointer<MigrationInterface>(new Migration_HeldExecutions),
    QSharedPointer<MigrationInterface>(new Migration_TypedCardCheckLists),
    QSharedPointer<MigrationInterface>(new Migration_TrackPointOwners),
    QSharedPointer<MigrationInterface>(new Migration_SelectedAnswerIdentities),
    QSharedPointer<MigrationInterface>(new Migration_KeptShownValues),
    QSharedPointer<MigrationInterface>(new Migration_NewerServerCopies),
    QSharedPointer<MigrationInterface>(new Migration_NewerServerCopyFiles),
    QSharedPointer<MigrationInterface>(new Migration_NewerServerCopyInstances),
    QSharedPointer<MigrationInterface>(new Migration_KnownCompletions),
    QSharedPointer<MigrationInterface>(new Migration_SendTries),
    QSharedPointer<MigrationInterface>(new Migration_ChoicePictureAddresses),
};

namespace {

enum class TransactionStep { None, Begins, Ends };

// Only what a statement list itself says about transactions: BEGIN opens one; COMMIT, END and a
// plain ROLLBACK (not ROLLBACK TO a savepoint) close it.
TransactionStep transactionStep(const QString &statement)
{
    // Anchored to the start of the statement, so the BEGIN inside a CREATE TRIGGER body is not
    // taken for a transaction.
    static const QRegularExpression begins(QStringLiteral("^\\s*BEGIN\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // ROLLBACK and ROLLBACK TRANSACTION match; ROLLBACK TO x and ROLLBACK TRANSACTION TO x do not,
    // because the transaction outlives a return to a savepoint.
    static const QRegularExpression ends(QStringLiteral("^\\s*(COMMIT|END|ROLLBACK(?!\\s+(TRANSACTION\\s+)?TO\\b))\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (begins.match(statement).hasMatch())
        return TransactionStep::Begins;
    if (ends.match(statement).hasMatch())
        return TransactionStep::Ends;
    return TransactionStep::None;
}

} // namespace

bool MigrationManager::migrate(QString *error)
{
    return migrateUpTo(error, std::numeric_limits<int>::max());
}

bool MigrationManager::migrateUpTo(QString *error, int newestVersion)
{
    const int current = currentVersion();
    if (current == -1) {
        *error = QStringLiteral("Migration manager can not create version table.");
        return false;
    }
    // Stored 5 and newestVersion 8: 6, 7 and 8 are applied in turn. Should 7 fail, 6 is already
    // committed and recorded, so the next call goes on from 7.
    for (const QSharedPointer<MigrationInterface> &migration : migrations) {
        if (migration->version() <= current || migration->version() > newestVersion)
            continue;
        if (!upAndRecord(error, *migration))
            return false;
    }
    return true;
}

bool MigrationManager::upAndRecord(QString *error, const MigrationInterface &migration)
{
    // A migration and the record of its version are kept together: applied but unrecorded, it would
    // run again at the next start and fail on its own tables.
    const QStringList &list = migration.statements().first;
    // Position of the last statement that ends a transaction; -1 means the list has none. For the
    // list BEGIN, CREATE, COMMIT it is 2.
    int closing = -1;
    for (int index = 0; index < list.size(); ++index) {
        if (transactionStep(list.at(index)) == TransactionStep::Ends)
            closing = index;
    }
    const auto endTransaction = [](const QString &statement) {
        QSqlQuery query;
        if (query.exec(statement))
            return true;
        qWarning().noquote() << statement << "failed:" << query.lastError().text();
        return false;
    };

    qInfo().noquote() << QStringLiteral("Up to migration %1 start.").arg(migration.version());
    bool ok = false;
    // Migration 6, say, runs as BEGIN, CREATE INDEX, the insert of version 6, COMMIT. The && chain
    // reaches COMMIT only when everything before it worked.
    if (closing < 0) {
        // A list without a transaction of its own runs in one, with its version.
        ok = endTransaction(QStringLiteral("BEGIN")) && runStatements(error, {list, {}}, false)
             && recordVersion(error, migration.version()) && endTransaction(QStringLiteral("COMMIT"));
    } else {
        // The version goes in before the list's own commit.
        ok = runStatements(error, {list.mid(0, closing), {}}, false) && recordVersion(error, migration.version())
             && runStatements(error, {list.mid(closing), {}}, false);
    }
    // runStatements rolls back by itself only when the list passed to it held the BEGIN. A failure
    // in recordVersion, in the closing part or in a list without BEGIN is undone here. When the
    // transaction is gone already, this ROLLBACK just fails, and its result is left unread.
    if (!ok) {
        QSqlQuery rollback;
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
    qInfo().noquote() << QStringLiteral("Up to migration %1 done. Success:").arg(migration.version()) << ok;
    if (ok)
        qInfo() << "DbVersion now is" << migration.version();
    return ok;
}

int MigrationManager::currentVersion()
{
    QSqlQuery create;
    if (!create.exec(CacheTableStatements::dbVersion)) {
        qCritical() << "Can not create DbVersion table!";
        // -1, not 0: a 0 would make migrateUpTo start from the first migration.
        return -1;
    }
    // The row added last, not the greatest time: two versions recorded in one millisecond, or a
    // clock set back, must not bring back an older version. Rows are only ever added.
    QSqlQuery query;
    // After 24, 25, 26 and a roll back that recorded 23, the last row gives 23, while the greatest
    // version would still give 26.
    if (query.exec(QStringLiteral("SELECT version FROM DbVersion ORDER BY rowid DESC LIMIT 1")) && query.next())
        return query.value(0).toInt();
    return 0;
}

// For a version recorded outside upAndRecord, as unrollTo does: success can be logged at once.
// upAndRecord calls recordVersion instead and logs the new version only after its COMMIT.
bool MigrationManager::insertVersion(QString *error, int version)
{
    if (!recordVersion(error, version))
        return false;
    qInfo() << "DbVersion now is" << version;
    return true;
}

// Adds a row and changes none, which is what lets currentVersion read the last one. Inside
// upAndRecord the row belongs to the open transaction and goes with it on a roll back.
bool MigrationManager::recordVersion(QString *error, int version)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (:version, :insertedAt)"));
    query.bindValue(QStringLiteral(":version"), version);
    query.bindValue(QStringLiteral(":insertedAt"), QDateTime::currentDateTime().toMSecsSinceEpoch());
    if (!query.exec()) {
        qCritical() << "Can not insert into DbVersion!";
        if (error)
            *error = QStringLiteral("Can not insert into DbVersion: ") + query.lastError().text();
        return false;
    }
    return true;
}

// Only runs the up list: it records no version and opens no transaction beyond what the list
// itself holds. upAndRecord is the one that does both.
bool MigrationManager::up(QString *error, const MigrationInterface &migration)
{
    qInfo().noquote() << QStringLiteral("Up to migration %1 start.").arg(migration.version());
    const bool ok = runStatements(error, migration.statements(), false);
    qInfo().noquote() << QStringLiteral("Up to migration %1 done. Success:").arg(migration.version()) << ok;
    return ok;
}

// The counterpart of up: the version is left to the caller. With no transaction open, the
// statements that ran before a failing one stay in effect.
bool MigrationManager::unroll(QString *error, const MigrationInterface &migration)
{
    qInfo().noquote() << QStringLiteral("Unroll migration %1 start.").arg(migration.version());
    const bool ok = runStatements(error, migration.statements(), true);
    qInfo().noquote() << QStringLiteral("Unroll migration %1 done. Success:").arg(migration.version()) << ok;
    return ok;
}

// error must point to a string, as a failing statement writes to it without a check. An empty list
// succeeds without touching the database.
bool MigrationManager::runStatements(QString *error, const MigrationStatements &statements, bool down)
{
    const QStringList &list = down ? statements.second : statements.first;
    // Tracks only a transaction begun by this list. One the caller opened, as upAndRecord does, is
    // left for the caller to end.
    bool inTransaction = false;
    for (int index = 0; index < list.size(); ++index) {
        const QString &statement = list.at(index);
        QSqlQuery query;
        // The number counts from 1 within the list passed in. Statement and message go in with one
        // arg call, which keeps a %1 inside the SQL from being taken for a place marker.
        if (!query.exec(statement)) {
            *error = QStringLiteral("Error on %1 iteration\nstatement: '%2'\nmessage: '%3'")
                         .arg(index + 1)
                         .arg(statement, query.lastError().text());
            qWarning().noquote() << *error;
            // Left open, the transaction would hold the half-built schema on the shared connection
            // until some later write committed it.
            if (inTransaction) {
                QSqlQuery rollback;
                if (!rollback.exec(QStringLiteral("ROLLBACK")))
                    qWarning().noquote() << "Can not roll back the migration:" << rollback.lastError().text();
            }
            return false;
        }
        // Read only after the statement succeeded: a failed COMMIT leaves inTransaction set, so
        // the roll back above still takes place.
        const TransactionStep step = transactionStep(statement);
        if (step == TransactionStep::Begins)
            inTransaction = true;
        else if (step == TransactionStep::Ends)
            inTransaction = false;
    }
    return true;
}

// Starts from the end of the list without asking currentVersion, so it expects a schema at the
// newest listed version. The migration of the target version itself stays applied.
bool MigrationManager::unrollTo(QString *error, int target)
{
    bool ok = true;
    int reached = target;
    for (auto it = migrations.crbegin(); it != migrations.crend(); ++it) {
        const MigrationInterface &migration = **it;
        if (migration.version() == target)
            break;
        if (!unroll(error, migration)) {
            // The schema still holds this migration, or part of it: recording the target would make
            // the next start apply the newer migrations on top of what is still there.
            ok = false;
            // Target 24 with 26 undone and 25 failing: reached becomes 25, that version is
            // recorded and the call returns false.
            reached = migration.version();
            break;
        }
    }
    // A version not recorded leaves the next start to find the schema as it is, and fails the roll back too.
    return insertVersion(error, reached) && ok;
}

int MigrationManager::latestVersion()
{
    if (migrations.isEmpty())
        return -1;
    // Compared by version(), so the answer does not depend on the order of the list. On an empty
    // list this would give the end iterator, hence the check above.
    const auto newest = std::max_element(migrations.cbegin(), migrations.cend(),
                                         [](const QSharedPointer<MigrationInterface> &left,
                                            const QSharedPointer<MigrationInterface> &right) {
                                             return left->version() < right->version();
                                         });
    return (*newest)->version();
}
