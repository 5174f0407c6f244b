/*
 * Moves or deletes the rows that belong to one chain instance, found in each table by execution,
 * chain and place. Lists of table and column names drive two shared helpers, which build one
 * statement per table and stop at the first failure. Both writing methods open a transaction and
 * commit only after every step has succeeded. A move clears the destination first, then moves the
 * chain, question and selection rows, then the answers, and last what hangs on them.
 */
#include "InstancePlaceTables.h"

#include "common/constants/DatabaseNames.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/RowValues.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/KeptShownValues.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

using namespace DaoQueries;
using namespace RowValues;

namespace {

const QString errorPrefix = QStringLiteral("UPDATE ERROR:");

// The rows of one instance's place, by table: the column that names the chain and the one that holds the place.
struct PlacedTable
{
    // These names are pasted into the SQL text, since identifiers cannot be bound; they have to
    // come from constants in the code.
    QString table;
    QString chain;
    QString place;
};

// These tables are both cleared at the destination and moved. The answers in answeredcomponentdata
// are left out on purpose of order: moveChainInstance copies them in a step of its own.
const QList<PlacedTable> instanceRows = {
    {QStringLiteral("answeredchaindata"), QStringLiteral("id"), QStringLiteral("answeredPosition")},
    {QStringLiteral("answeredquestiondata"), QStringLiteral("chainId"), QStringLiteral("answeredPosition")},
    {QStringLiteral("selectedcomponentdata"), QStringLiteral("selectedChainId"), QStringLiteral("position")},
    {QStringLiteral("selectedquestiondata"), QStringLiteral("selectedChainId"), QStringLiteral("position")},
    {QStringLiteral("selectedchaindata"), QStringLiteral("id"), QStringLiteral("position")},
};

// What hangs on the instance's answers; they move with them.
const QList<PlacedTable> answerRows = {
    {QStringLiteral("answeredtrackpointdata"), QStringLiteral("chainId"), QStringLiteral("answeredPosition")},
    {QStringLiteral("answeredgeopointdata"), QStringLiteral("chainId"), QStringLiteral("answeredPosition")},
    {QStringLiteral("quickInputComponentData"), QStringLiteral("chainId"), QStringLiteral("answeredPosition")},
};

// Only the names the statement holds are bound: a value bound to no placeholder fails the statement.
bool runBound(const QString &statement, const QVariantMap &values, const QString &warning, const QString &prefix)
{
    // One map can serve statements that use different parts of it: the binds of a move hold both
    // from and to, but a DELETE at :to gets only executionId, chainId and to.
    QVariantMap used;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The colon keeps a plain column name such as chainId from counting as a placeholder, and
        // the word boundary keeps the key to from matching a longer name that begins with it.
        if (statement.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(it.key()))))
            used.insert(it.key(), it.value());
    }
    return run(statement, used, warning, prefix);
}

QString atPlace(const PlacedTable &table, const QString &bind)
{
    // The leading space lets this be appended straight to a table name. For answeredchaindata with
    // the bind :to it gives " WHERE executionId=:executionId AND id=:chainId AND
    // answeredPosition=:to".
    return QStringLiteral(" WHERE executionId=:executionId AND %1=:chainId AND %2=%3").arg(table.chain, table.place, bind);
}

QVariantMap moveBinds(int executionId, int chainId, int from, int to)
{
    return binds({{"executionId", executionId}, {"chainId", chainId}, {"from", from}, {"to", to}});
}

// The bind parameter names the placeholder that holds the place, so the same helper clears the
// destination with :to and the source with :from. On failure the tables already handled stay
// changed within the caller's transaction, so the caller must not commit.
bool deleteRows(const QList<PlacedTable> &tables, const QVariantMap &key, const QString &bind)
{
    for (const PlacedTable &table : tables) {
        if (!runBound(QStringLiteral("DELETE FROM ") + table.table + atPlace(table, bind), key,
                 QStringLiteral("Deleting the rows of a chain instance from ") + table.table,
                 QStringLiteral("DELETE ERROR:")))
            return false;
    }
    return true;
}

bool moveRows(const QList<PlacedTable> &tables, const QVariantMap &key)
{
    for (const PlacedTable &table : tables) {
        if (!runBound(QStringLiteral("UPDATE %1 SET %2=:to").arg(table.table, table.place) + atPlace(table, QStringLiteral(":from")),
                 key, QStringLiteral("Moving the rows of a chain instance in ") + table.table, errorPrefix))
            return false;
    }
    return true;
}

} // namespace

// The optional has three outcomes. Testing it as a condition tells only that the query ran; the
// value inside tells whether there are answers.
boost::optional<bool> InstancePlaceTables::holdsAnswers(int executionId, int chainId, int answeredPosition) const
{
    // The callback runs only for a returned row, so with no match this stays false.
    bool holds = false;
    if (!select(QStringLiteral("SELECT 1 FROM answeredcomponentdata WHERE executionId=:executionId AND chainId=:chainId "
                               "AND answeredPosition=:answeredPosition LIMIT 1"),
                binds({{"executionId", executionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}}),
                QStringLiteral("Reading the answers at a chain instance's place"),
                [&holds](const QSqlQuery &) { holds = true; }))
        return boost::none;
    return holds;
}

// Touches only the tables in instanceRows. Answers, sign requests, kept values and the rows in
// answerRows are not deleted here.
bool InstancePlaceTables::deleteChainInstanceRows(int executionId, int chainId, int answeredPosition)
{
    SqlTransaction transaction;
    const QVariantMap key =
        binds({{"executionId", executionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}});
    return deleteRows(instanceRows, key, QStringLiteral(":answeredPosition")) && transaction.commit();
}

// The two places must differ, because the rows at to are deleted before those at from are moved.
// That to holds no answers is not checked here; holdsAnswers can tell. The update of position has
// to precede moveRows, as it finds its row by the old answeredPosition: moving from 3 to 1 turns
// position 3 into 1, but leaves a position of 7 alone.
bool InstancePlaceTables::moveChainInstance(int executionId, int chainId, int from, int to)
{
    const QVariantMap key = moveBinds(executionId, chainId, from, to);
    SqlTransaction transaction;
    // The destination is emptied first so that leftovers do not mix with the moved rows. The
    // keptshownvalue table is addressed only when canBeHeld says so, here and in the last step.
    if (!deleteRows(instanceRows, key, QStringLiteral(":to"))
        || (KeptShownValues::canBeHeld()
            && !deleteRows({{QStringLiteral("keptshownvalue"), QStringLiteral("chainId"),
                             QStringLiteral("answeredPosition")}},
                           key, QStringLiteral(":to"))))
        return false;
    // The chain's own order follows its place where it was the place.
    if (!runBound(QStringLiteral("UPDATE answeredchaindata SET position=:to WHERE executionId=:executionId AND id=:chainId "
                            "AND answeredPosition=:from AND position=:from"),
             key, QStringLiteral("Moving the order of a chain instance"), errorPrefix)
        || !moveRows(instanceRows, key))
        return false;
    // Sign requests refer to the answer rows: the rows are written at the new place before the requests follow them,
    // and the old ones go after.
    QStringList columns;
    QStringList values;
    // Builds matching column and value lists that copy each row unchanged except for its place,
    // where :to is selected instead. A column missing from answeredComponentColumns would be lost
    // in a move, since the source row is deleted after the copy.
    for (const QString &column : DatabaseNames::answeredComponentColumns) {
        columns << QLatin1Char('`') + column + QLatin1Char('`');
        values << (column == QLatin1String("answeredPosition") ? QStringLiteral(":to") : QLatin1Char('`') + column + QLatin1Char('`'));
    }
    const PlacedTable components{QStringLiteral("answeredcomponentdata"), QStringLiteral("chainId"),
                                 QStringLiteral("answeredPosition")};
    const PlacedTable requests{QStringLiteral("signrequests"), QStringLiteral("chainId"), QStringLiteral("answeredPosition")};
    // A plain INSERT, so answers already at the destination are not overwritten. The chain of ||
    // keeps the order: copy, redirect the requests, delete the old answers, then move the
    // dependent rows.
    if (!runBound(QStringLiteral("INSERT INTO answeredcomponentdata (%1) SELECT %2 FROM answeredcomponentdata")
                     .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
                 + atPlace(components, QStringLiteral(":from")),
             key, QStringLiteral("Moving the answers of a chain instance"), errorPrefix)
        || !moveRows({requests}, key) || !deleteRows({components}, key, QStringLiteral(":from"))
        || !moveRows(answerRows, key)
        || (KeptShownValues::canBeHeld()
            && !moveRows({{QStringLiteral("keptshownvalue"), QStringLiteral("chainId"), QStringLiteral("answeredPosition")}},
                         key)))
        return false;
    return transaction.commit();
}
