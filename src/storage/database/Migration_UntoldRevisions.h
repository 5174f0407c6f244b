#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Which executions count as unsent only because the update could not tell what an older release had sent, and
 * at which revision: the server's own listing of such an execution as done can then end the count without ever
 * acknowledging work written after the update.
 */
class Migration_UntoldRevisions : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
