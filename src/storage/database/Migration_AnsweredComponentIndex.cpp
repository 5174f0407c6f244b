/*
 * Adds one index and drops it on the way back. The list has no BEGIN, so
 * MigrationManager::upAndRecord supplies the transaction.
 */
#include "Migration_AnsweredComponentIndex.h"

int Migration_AnsweredComponentIndex::version() const
{
    return 6;
}

MigrationStatements Migration_AnsweredComponentIndex::statements() const
{
    // SQLite searches an index from its leftmost column, so executionId alone can use it too.
    return {{QStringLiteral("CREATE INDEX IF NOT EXISTS answeredcomponentdata_by_question ON answeredcomponentdata "
                            "(executionId, chainId, answeredPosition, questionId)")},
            {QStringLiteral("DROP INDEX answeredcomponentdata_by_question")}};
}
