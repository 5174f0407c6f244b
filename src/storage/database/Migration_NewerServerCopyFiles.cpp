#include "Migration_NewerServerCopyFiles.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_NewerServerCopyFiles::version() const
{
    return 22;
}

MigrationStatements Migration_NewerServerCopyFiles::statements() const
{
    // An older release recorded no file taken out: its Send joined the answer whole, as it did then.
    return {{ExecutionTableStatements::newerservercopyfile},
            {QStringLiteral("DROP TABLE IF EXISTS newerservercopyfile")}};
}
