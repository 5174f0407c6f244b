#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 19: a server's answer keeps its uuid and times beside it, so that the answer the phone builds from it and
 * sends back is the one the server holds. Rows an older release wrote keep NULL there and build as before.
 */
class Migration_SelectedAnswerIdentities : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
