#include "Migration_NewerServerCopies.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_NewerServerCopies::version() const
{
    return 21;
}

MigrationStatements Migration_NewerServerCopies::statements() const
{
    // An older release learned nothing of the server's copies: the next refresh of the lists tells.
    return {{ExecutionTableStatements::newerservercopy, ExecutionTableStatements::newerservercopyanswer},
            {QStringLiteral("DROP TABLE IF EXISTS newerservercopyanswer"),
             QStringLiteral("DROP TABLE IF EXISTS newerservercopy")}};
}
