#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The files the open page took out of an answer of an execution the server holds newer: the Send's join of the
 * server's copy leaves them out of it, and keeps the other files that copy names.
 */
class Migration_NewerServerCopyFiles : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
