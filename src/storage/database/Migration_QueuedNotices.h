#pragma once

#include "storage/database/MigrationInterface.h"

/** Version 5: the notice key and submission id of a submission marked ready to send. */
class Migration_QueuedNotices : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
