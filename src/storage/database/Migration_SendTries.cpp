#include "Migration_SendTries.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_SendTries::version() const
{
    return 25;
}

namespace {

// A stored answer that holds a value, as a body gives it with its uuid. Where this differs from what a body sends for
// some kind, the marks differ from the copy, and the send is held with words, never taken for another's.
const QString answered = QStringLiteral(
    "COALESCE(a.uuid, '') <> '' AND (COALESCE(a.stringAnswer, '') <> '' OR a.numericAnswer IS NOT NULL "
    "OR COALESCE(a.listAnswer, '') NOT IN ('', '[]') OR a.latitude IS NOT NULL)");

} // namespace

MigrationStatements Migration_SendTries::statements() const
{
    // The one unheard send a record held becomes the first try kept. An execution the update finds with work the
    // server may not have taken, and with no try kept, may hold a send the release before made and never heard the
    // reply of (it kept no marks): its try is made of the answers the phone holds now, each with its uuid and end time.
    // A server's copy that holds exactly those is that send's; one that holds other answers of the same uuids may be
    // that send before a change the phone made since, which no mark tells, and is held with words that say so.
    return {{ExecutionTableStatements::sendtry,
             QStringLiteral("INSERT INTO sendtry (executionId, revision, answers) SELECT executionId, sentRevision, "
                            "sentAnswers FROM knowncompletion WHERE sentRevision IS NOT NULL AND sentAnswers IS NOT NULL "
                            "AND sentAnswers <> ''"),
             QStringLiteral("UPDATE knowncompletion SET sentRevision = NULL, sentAnswers = NULL"),
             QStringLiteral("INSERT INTO sendtry (executionId, revision, answers, leftByUpdate) "
                            "SELECT e.id, COALESCE(r.revision, 0), (SELECT group_concat(a.uuid || ' ' || "
                            "CAST(COALESCE(a.endTime, 0) AS INTEGER), char(10)) FROM answeredcomponentdata a "
                            "WHERE a.executionId = e.id AND %1), 1 "
                            "FROM executiondata e LEFT JOIN executionrevision r ON r.executionId = e.id "
                            "LEFT JOIN takenrevision t ON t.executionId = e.id "
                            "WHERE e.id > 0 AND (e.isReadyToSend = 1 OR r.revision IS NULL OR t.revision IS NULL "
                            "OR r.revision > t.revision) AND NOT EXISTS (SELECT 1 FROM sendtry s WHERE s.executionId "
                            "= e.id) AND EXISTS (SELECT 1 FROM answeredcomponentdata a WHERE a.executionId = e.id "
                            "AND %1)")
                 .arg(answered)},
            {QStringLiteral("DROP TABLE IF EXISTS sendtry")}};
}
