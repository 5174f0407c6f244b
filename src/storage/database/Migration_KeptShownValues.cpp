#include "Migration_KeptShownValues.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_KeptShownValues::version() const
{
    return 20;
}

MigrationStatements Migration_KeptShownValues::statements() const
{
    // An older release kept no such value: it dropped it.
    return {{ExecutionTableStatements::keptshownvalue}, {QStringLiteral("DROP TABLE IF EXISTS keptshownvalue")}};
}
