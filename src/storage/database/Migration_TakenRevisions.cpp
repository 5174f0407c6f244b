#include "Migration_TakenRevisions.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_TakenRevisions::version() const
{
    return 9;
}

MigrationStatements Migration_TakenRevisions::statements() const
{
    // Nothing stored before is granted here: no earlier release kept what the server holds, and its reading
    // of its own rows passed over points and removals. The tenth migration gives each execution its revisions.
    return {{ExecutionTableStatements::takenrevision,
             QStringLiteral("CREATE TRIGGER IF NOT EXISTS signrequests_insert_revision AFTER INSERT ON signrequests "
                            "WHEN NEW.executionId IS NOT NULL BEGIN "
                            "INSERT INTO executionrevision (executionId, revision) VALUES (NEW.executionId, 1) "
                            "ON CONFLICT(executionId) DO UPDATE SET revision = revision + 1; END")},
            {QStringLiteral("DROP TRIGGER IF EXISTS signrequests_insert_revision"),
             QStringLiteral("DROP TABLE takenrevision")}};
}
