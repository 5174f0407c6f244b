#pragma once

#include "storage/database/MigrationInterface.h"

/** Version 2: the media server address of an activity. */
class Migration_MediaServerUrl : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
