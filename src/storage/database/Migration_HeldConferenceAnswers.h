#pragma once

#include "storage/database/MigrationInterface.h"

/** Version 15: the conference answers a peer has not acknowledged, kept with their execution. */
class Migration_HeldConferenceAnswers : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
