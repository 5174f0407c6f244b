#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 4: the local numbers of executions the server has not numbered (platform activities) move
 * out of the server's range. A stored local number n becomes -n - 1 in every table that holds it:
 * below -1, which callers use for "no execution", and never a server id.
 */
class Migration_LocalExecutionNumbers : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
