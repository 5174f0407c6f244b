#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 17: each daily-track point names the account that recorded it, in the same row, so that no point
 * depends on the settings file to find its owner. Points an older release wrote keep a NULL owner until the
 * settings' entry of their track, if there is one, is moved onto them.
 */
class Migration_TrackPointOwners : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
