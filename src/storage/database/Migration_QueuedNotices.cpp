/*
 * Creates queuednoticedata from the shared table statement; going back drops it with its rows.
 */
#include "Migration_QueuedNotices.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_QueuedNotices::version() const
{
    return 5;
}

MigrationStatements Migration_QueuedNotices::statements() const
{
    return {{ExecutionTableStatements::queuednoticedata}, {QStringLiteral("DROP TABLE queuednoticedata")}};
}
