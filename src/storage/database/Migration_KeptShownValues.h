#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * The values fields showed that no road out of their page could store, kept with their fields until the inspector
 * stores or replaces them.
 */
class Migration_KeptShownValues : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
