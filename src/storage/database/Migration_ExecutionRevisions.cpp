/*
 * Generates the revision counter from a list of tables: one counter table, and for each answer
 * table three triggers that raise it, 18 in all. SQLite runs the triggers itself, so code that
 * writes an answer does not have to touch the counter.
 */
#include "Migration_ExecutionRevisions.h"

#include "storage/database/ExecutionTableStatements.h"

namespace {

// The tables whose rows are what an inspector put into an execution, each row naming its execution.
const QStringList revisedTables = {
    QStringLiteral("answeredchaindata"),      QStringLiteral("answeredquestiondata"),
    QStringLiteral("answeredcomponentdata"),  QStringLiteral("answeredgeopointdata"),
    QStringLiteral("answeredtrackpointdata"), QStringLiteral("fileattachmentdata"),
};

// Both the CREATE and the DROP take the name from here, for example
// answeredchaindata_insert_revision.
QString triggerName(const QString &table, const QString &event)
{
    return QStringLiteral("%1_%2_revision").arg(table, event.toLower());
}

// The first write for an execution stores revision 1, the third makes it 3. row is NEW or OLD; a
// deleted row can be read only as OLD.
QString raiseTrigger(const QString &table, const QString &event, const QString &row)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 WHEN %4.executionId IS NOT NULL BEGIN "
                          "INSERT INTO executionrevision (executionId, revision) VALUES (%4.executionId, 1) "
                          "ON CONFLICT(executionId) DO UPDATE SET revision = revision + 1; END")
        .arg(triggerName(table, event), event, table, row);
}

} // namespace

int Migration_ExecutionRevisions::version() const
{
    return 8;
}

MigrationStatements Migration_ExecutionRevisions::statements() const
{
    QStringList up{ExecutionTableStatements::executionrevision};
    QStringList down;
    for (const QString &table : revisedTables) {
        up << raiseTrigger(table, QStringLiteral("INSERT"), QStringLiteral("NEW"))
           << raiseTrigger(table, QStringLiteral("UPDATE"), QStringLiteral("NEW"))
           << raiseTrigger(table, QStringLiteral("DELETE"), QStringLiteral("OLD"));
        for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")})
            down << QStringLiteral("DROP TRIGGER IF EXISTS ") + triggerName(table, event);
    }
    // Last, since a trigger left without this table would make writes to the answer tables fail.
    down << QStringLiteral("DROP TABLE executionrevision");
    return {up, down};
}
