#include "Migration_HeldConferenceAnswers.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_HeldConferenceAnswers::version() const
{
    return 15;
}

MigrationStatements Migration_HeldConferenceAnswers::statements() const
{
    // An older release kept such answers in memory only: nothing is left of them to carry over.
    return {{ExecutionTableStatements::heldconferenceanswer},
            {QStringLiteral("DROP TABLE IF EXISTS heldconferenceanswer")}};
}
