#pragma once

#include "storage/database/MigrationInterface.h"

/** Version 3: a table for the points of polygon answers, which had nowhere to be kept. */
class Migration_AnsweredGeoPoints : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
