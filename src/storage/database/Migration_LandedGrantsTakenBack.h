#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 11: on a phone that ran the ninth migration as it first landed, what that migration took for sent
 * and no reading can confirm counts as unsent again. Its reading of an older release's rows passed over answers
 * that were cleared (an execution left without a filled answer) and answers of tasks that release had moved among
 * the executed, whether the server had them or not; the tenth migration kept those grants. Which grant was earned
 * by an accepted reply and which was only read cannot be told, so every such grant is taken back: the work is sent
 * again or kept, never removed as sent. A phone whose ninth migration ran in the same start as the tenth ran the
 * ninth as it is now, which grants nothing; there nothing changes.
 */
class Migration_LandedGrantsTakenBack : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
