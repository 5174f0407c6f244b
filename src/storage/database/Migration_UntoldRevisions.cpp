#include "Migration_UntoldRevisions.h"

#include "storage/database/ExecutionTableStatements.h"

namespace {

// The tenth migration ran in this very start, minutes ago at most: everything stored is then an older release's,
// written before any revision the server holds was kept. Where it ran at an earlier start, what was written since
// is this release's and cannot be told from the older work; a clock set back reads as an earlier start. Either
// way nothing is recorded and the work stays counted until an accepted reply.
const QString tenthRanNow = QStringLiteral(
    "EXISTS (SELECT 1 FROM DbVersion WHERE version = 10"
    " AND CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) - inserted_at BETWEEN 0 AND 600000)");

} // namespace

int Migration_UntoldRevisions::version() const
{
    return 14;
}

MigrationStatements Migration_UntoldRevisions::statements() const
{
    // Counted as unsent by its revisions alone; a ready mark or a file not uploaded is told by what it is.
    return {{ExecutionTableStatements::untoldrevision,
             QStringLiteral("INSERT OR IGNORE INTO untoldrevision (executionId, revision) "
                            "SELECT r.executionId, r.revision FROM executionrevision r "
                            "LEFT JOIN takenrevision t ON t.executionId = r.executionId "
                            "WHERE (t.revision IS NULL OR r.revision > t.revision) AND %1")
                 .arg(tenthRanNow)},
            {QStringLiteral("DROP TABLE IF EXISTS untoldrevision")}};
}
