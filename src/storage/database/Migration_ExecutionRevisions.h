#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 8: every execution's revision. Each row written to or deleted from its answered chains,
 * questions and components, its polygon and track points and its attachment rows raises the revision of
 * its execution, in the same statement and so in the same unit of writes: a send that recorded the
 * revision its body was built from knows, when the server accepts it, whether the execution changed since.
 */
class Migration_ExecutionRevisions : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
