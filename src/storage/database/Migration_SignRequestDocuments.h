#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The documents each sign request stands for, one row per request. A request stored before has no row:
 * which documents it named was never kept, so it vouches for none until its state, read again, names them.
 */
class Migration_SignRequestDocuments : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
