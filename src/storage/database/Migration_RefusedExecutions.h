#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The executions whose answers the server refused for good, with the server's reason: kept so that every page
 * tells why the work waits, long after the queue that gave it up said so once.
 */
class Migration_RefusedExecutions : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
