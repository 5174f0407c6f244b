#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The control check lists of activity cards that an older release stored without a type are typed as check lists,
 * as this release stores them: the queue sends them to their appeal's steps instead of holding them for the
 * inspector as steps of an event no event has. A hold such a list got for that reason is let go with it.
 */
class Migration_TypedCardCheckLists : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
