#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The produced chain instances the open page added to or removed from an execution the server holds newer: the
 * Send's join of the server's copy adds them to it, or takes them out of it by their identity.
 */
class Migration_NewerServerCopyInstances : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
