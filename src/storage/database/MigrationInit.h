#pragma once

#include "storage/database/MigrationInterface.h"

/** Version 1: creates every table in one transaction. It is never taken back. */
class MigrationInit : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
