#include "Migration_LandedGrantsTakenBack.h"

namespace {

// The ninth migration recorded at another start than the tenth: only the ninth as it first landed was ever
// shipped without the tenth. One start records both within moments of each other; a clock set back between two
// starts reads as another start, which takes back more rather than less.
const QString ninthRanAlone = QStringLiteral(
    "EXISTS (SELECT 1 FROM DbVersion nine JOIN DbVersion ten ON ten.version = 10 WHERE nine.version = 9"
    " AND (ten.inserted_at < nine.inserted_at OR ten.inserted_at - nine.inserted_at > 600000))");

// What that ninth migration's reading counted as not sent, and so never granted: a filled answer on an execution
// with a task outside the executed list.
const QString filledAndNotExecuted = QStringLiteral(
    "SELECT executionId FROM answeredcomponentdata WHERE executionId IS NOT NULL"
    " AND (numericAnswer IS NOT NULL OR stringAnswer IS NOT NULL OR length(listAnswer) > 4"
    "  OR (latitude IS NOT NULL AND longitude IS NOT NULL))"
    " AND executionId IN (SELECT executionId FROM taskdbitem WHERE executionId IS NOT NULL"
    "  AND COALESCE(type, '') <> 'executed')");

} // namespace

int Migration_LandedGrantsTakenBack::version() const
{
    return 11;
}

MigrationStatements Migration_LandedGrantsTakenBack::statements() const
{
    // A grant is a revision above nothing written; the tenth migration and every header stored since start at 0.
    return {{QStringLiteral("DELETE FROM takenrevision WHERE revision > 0 AND %1 AND executionId NOT IN (%2)")
                 .arg(ninthRanAlone, filledAndNotExecuted)},
            {}};
}
