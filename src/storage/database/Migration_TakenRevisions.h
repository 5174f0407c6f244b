#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 9: the revision of each execution that the server holds, whether it gave it or an accepted reply
 * acknowledged it; a signing asked for raises the execution's revision as its answers do. An execution
 * stored before is granted nothing: what the server holds of it was never recorded.
 */
class Migration_TakenRevisions : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
