#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * A photo choice's picture row keeps the server's address beside the local file, so that a picture the media
 * removal took can be fetched again.
 */
class Migration_ChoicePictureAddresses : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
