#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The executions the task lists learned the server holds newer than the content the phone took, and the answers the
 * open page's fields saved to them since: a Send loads the server's copy again before it builds the body.
 */
class Migration_NewerServerCopies : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
