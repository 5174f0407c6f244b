#include "Migration_TakenRevisions.h"

#include "storage/database/ExecutionTableStatements.h"

namespace {

// What the earlier reading counted as not sent: marked ready, a file not uploaded, an answer with a value
// or a signing on an execution whose cached tasks were not all in the executed list.
const QString countedUnsent = QStringLiteral(
    "SELECT id FROM executiondata WHERE isReadyToSend = 1"
    " UNION SELECT executionId FROM fileattachmentdata WHERE executionId IS NOT NULL AND COALESCE(uploaded, 0) = 0"
    " UNION SELECT executionId FROM answeredcomponentdata WHERE executionId IS NOT NULL"
    "  AND (numericAnswer IS NOT NULL OR stringAnswer IS NOT NULL OR length(listAnswer) > 4"
    "   OR (latitude IS NOT NULL AND longitude IS NOT NULL))"
    "  AND executionId NOT IN (SELECT executionId FROM taskdbitem WHERE executionId IS NOT NULL"
    "   GROUP BY executionId HAVING SUM(COALESCE(type, '') <> 'executed') = 0)"
    " UNION SELECT executionId FROM signrequests WHERE executionId IS NOT NULL");

} // namespace

int Migration_TakenRevisions::version() const
{
    return 9;
}

MigrationStatements Migration_TakenRevisions::statements() const
{
    return {{ExecutionTableStatements::takenrevision,
             QStringLiteral("INSERT OR REPLACE INTO takenrevision (executionId, revision) "
                            "SELECT executionId, revision FROM executionrevision WHERE executionId NOT IN (%1)")
                 .arg(countedUnsent),
             QStringLiteral("CREATE TRIGGER IF NOT EXISTS signrequests_insert_revision AFTER INSERT ON signrequests "
                            "WHEN NEW.executionId IS NOT NULL BEGIN "
                            "INSERT INTO executionrevision (executionId, revision) VALUES (NEW.executionId, 1) "
                            "ON CONFLICT(executionId) DO UPDATE SET revision = revision + 1; END")},
            {QStringLiteral("DROP TRIGGER IF EXISTS signrequests_insert_revision"),
             QStringLiteral("DROP TABLE takenrevision")}};
}
