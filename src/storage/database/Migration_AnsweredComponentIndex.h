#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 6: answered components found by execution, chain, chain position and question, as the
 * screen reads a question's and a chain's rows after every saved answer, without reading the table.
 */
class Migration_AnsweredComponentIndex : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
