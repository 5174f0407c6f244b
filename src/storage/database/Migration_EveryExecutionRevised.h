#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 10: every stored execution has its revision and the revision the server holds, and so does every
 * execution stored from now on, as its header is written. What an earlier release left cannot be told from
 * its rows alone, so nothing of it is counted as taken by the server without evidence: an execution that
 * holds no row the inspector could have written is what the server gave and stays taken; one that holds
 * such rows and has no revision counts as written; and the reading the ninth migration made of an earlier
 * release's rows, which never looked at a plot outline's or a route's points, is taken back for every
 * execution that holds them.
 */
class Migration_EveryExecutionRevised : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
