#include "Migration_NewerServerCopyInstances.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_NewerServerCopyInstances::version() const
{
    return 23;
}

MigrationStatements Migration_NewerServerCopyInstances::statements() const
{
    // An older release recorded no instance added or removed: such a write made its Send send the phone's answers.
    return {{ExecutionTableStatements::newerservercopyinstance},
            {QStringLiteral("DROP TABLE IF EXISTS newerservercopyinstance")}};
}
