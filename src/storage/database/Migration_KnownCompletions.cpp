#include "Migration_KnownCompletions.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_KnownCompletions::version() const
{
    return 24;
}

MigrationStatements Migration_KnownCompletions::statements() const
{
    // An older release kept what it knew in the task row, raised by its own accepted sends and by the lists alike: what
    // the server took from it cannot be told from what another phone gave the server since. The latest completion the
    // row holds is taken for what the phone knows, so that the queue goes on sending what it sent before the update
    // (nothing unsent waits for a Send it was never told of), and a hold the older release told of is not told again.
    // A later completion is news as with this release.
    return {{ExecutionTableStatements::knowncompletion,
             QStringLiteral("INSERT OR IGNORE INTO knowncompletion (executionId, completion, heldAt) "
                            "SELECT executionId, MAX(COALESCE(completionTime, 0)), MAX(COALESCE(completionTime, 0)) "
                            "FROM taskdbitem WHERE executionId > 0 GROUP BY executionId")},
            {QStringLiteral("DROP TABLE IF EXISTS knowncompletion")}};
}
