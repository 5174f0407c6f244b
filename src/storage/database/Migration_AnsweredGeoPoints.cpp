/*
 * Creates the table from the shared statement; the way back drops it together with the points
 * stored in it.
 */
#include "Migration_AnsweredGeoPoints.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_AnsweredGeoPoints::version() const
{
    return 3;
}

MigrationStatements Migration_AnsweredGeoPoints::statements() const
{
    return {{ExecutionTableStatements::answeredgeopointdata}, {QStringLiteral("DROP TABLE answeredgeopointdata")}};
}
