#include "Migration_TrackPointOwners.h"

#include "storage/database/CacheTableStatements.h"

int Migration_TrackPointOwners::version() const
{
    return 18;
}

MigrationStatements Migration_TrackPointOwners::statements() const
{
    // The table is made again when missing, in the form the column is added to; the rows there stay as they are.
    return {{CacheTableStatements::dailytracklocationdata,
             QStringLiteral("ALTER TABLE dailytracklocationdata ADD accountId INTEGER")},
            {QStringLiteral("ALTER TABLE dailytracklocationdata DROP COLUMN accountId")}};
}
