#include "Migration_SelectedAnswerIdentities.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_SelectedAnswerIdentities::version() const
{
    return 19;
}

MigrationStatements Migration_SelectedAnswerIdentities::statements() const
{
    // The table is made again when missing, in the form the columns are added to; the rows there stay as they are.
    return {{ExecutionTableStatements::selectedcomponentdata,
             QStringLiteral("ALTER TABLE selectedcomponentdata ADD uuid TEXT"),
             QStringLiteral("ALTER TABLE selectedcomponentdata ADD startTime BIGINT"),
             QStringLiteral("ALTER TABLE selectedcomponentdata ADD endTime BIGINT")},
            {QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN endTime"),
             QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN startTime"),
             QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN uuid")}};
}
