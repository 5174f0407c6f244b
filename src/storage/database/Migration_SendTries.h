#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Every try of a send kept with its own marks, instead of the one latest send a record held: a later try no longer
 * overwrites what an earlier one sent. The sends an older release left without their replies get marks made of the
 * answers the phone holds at the update.
 */
class Migration_SendTries : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
