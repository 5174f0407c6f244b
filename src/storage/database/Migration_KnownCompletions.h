#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * What the phone knows the server took from it of each execution, kept apart from the completion the lists show: the
 * lists and the task's page write the task row, and only an accepted send or a content taken writes this.
 */
class Migration_KnownCompletions : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
