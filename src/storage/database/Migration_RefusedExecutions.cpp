#include "Migration_RefusedExecutions.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_RefusedExecutions::version() const
{
    return 12;
}

MigrationStatements Migration_RefusedExecutions::statements() const
{
    // Nothing an older release stored was ever refused in these words: the table starts empty.
    return {{ExecutionTableStatements::refusedexecution}, {QStringLiteral("DROP TABLE IF EXISTS refusedexecution")}};
}
