#include "Migration_HeldExecutions.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_HeldExecutions::version() const
{
    return 16;
}

MigrationStatements Migration_HeldExecutions::statements() const
{
    // An older release held nothing: what it left marked is tried once more, and held if it fails so again.
    return {{ExecutionTableStatements::heldexecution}, {QStringLiteral("DROP TABLE IF EXISTS heldexecution")}};
}
