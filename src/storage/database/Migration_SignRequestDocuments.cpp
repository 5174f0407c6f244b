/*
 * Creates signrequestdocuments without filling it from stored requests; going back drops it, if
 * present, with its rows.
 */
#include "Migration_SignRequestDocuments.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_SignRequestDocuments::version() const
{
    return 13;
}

MigrationStatements Migration_SignRequestDocuments::statements() const
{
    return {{ExecutionTableStatements::signrequestdocuments},
            {QStringLiteral("DROP TABLE IF EXISTS signrequestdocuments")}};
}
