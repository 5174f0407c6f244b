#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The executions whose sending met a failure of the phone's own (a file gone, nothing to address it by, no task
 * row), at the revision it was met, with what the inspector was told: the queue leaves them until the inspector
 * acts, and every page tells that they wait for the inspector.
 */
class Migration_HeldExecutions : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
