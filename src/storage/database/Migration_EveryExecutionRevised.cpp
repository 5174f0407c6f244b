#include "Migration_EveryExecutionRevised.h"

namespace {

// The executions that hold a row the inspector could have written: answers (built or typed), points,
// files other than those the server gave, signings.
const QString holdingWork = QStringLiteral(
    "SELECT executionId FROM answeredchaindata WHERE executionId IS NOT NULL"
    " UNION SELECT executionId FROM answeredquestiondata WHERE executionId IS NOT NULL"
    " UNION SELECT executionId FROM answeredcomponentdata WHERE executionId IS NOT NULL"
    " UNION SELECT executionId FROM answeredgeopointdata WHERE executionId IS NOT NULL"
    " UNION SELECT executionId FROM answeredtrackpointdata WHERE executionId IS NOT NULL"
    " UNION SELECT executionId FROM fileattachmentdata WHERE executionId IS NOT NULL AND COALESCE(fromServer, 0) = 0"
    " UNION SELECT executionId FROM signrequests WHERE executionId IS NOT NULL");

const QString triggerName = QStringLiteral("executiondata_insert_revision");

} // namespace

int Migration_EveryExecutionRevised::version() const
{
    return 10;
}

MigrationStatements Migration_EveryExecutionRevised::statements() const
{
    return {{// Content the server gives is what it holds: a header stored for the first time starts both
             // revisions at nothing written. A header written again keeps the ones it has.
             QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON executiondata BEGIN "
                            "INSERT OR IGNORE INTO executionrevision (executionId, revision) VALUES (NEW.id, 0); "
                            "INSERT OR IGNORE INTO takenrevision (executionId, revision) VALUES (NEW.id, 0); END")
                 .arg(triggerName),
             // Points the earlier reading passed over: what it granted there is not known to be on the server.
             QStringLiteral("DELETE FROM takenrevision WHERE executionId IN ("
                            "SELECT executionId FROM answeredgeopointdata WHERE executionId IS NOT NULL"
                            " UNION SELECT executionId FROM answeredtrackpointdata WHERE executionId IS NOT NULL)"),
             // Stored before revisions were kept: written to, unless it holds nothing that could be written.
             QStringLiteral("INSERT INTO executionrevision (executionId, revision) "
                            "SELECT id, CASE WHEN id IN (%1) THEN 1 ELSE 0 END FROM executiondata "
                            "WHERE id NOT IN (SELECT executionId FROM executionrevision) GROUP BY id")
                 .arg(holdingWork),
             // The server holds no more than what it gave of an execution no accepted reply acknowledged.
             QStringLiteral("INSERT INTO takenrevision (executionId, revision) "
                            "SELECT id, 0 FROM executiondata "
                            "WHERE id NOT IN (SELECT executionId FROM takenrevision) GROUP BY id")},
            {QStringLiteral("DROP TRIGGER IF EXISTS ") + triggerName}};
}
