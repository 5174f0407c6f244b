#include "Migration_TypedCardCheckLists.h"

namespace {

// A card's control check list is an activity's form sent by the appeal's id before its first "_", with no "@@" of
// an event's step, and not addressed as the step of an event the phone knows (its guid up to an "@" an event's id).
// Rows typed otherwise keep their type.
const QString untypedCardCheckList = QStringLiteral(
    "taskSource = 'VASK_ACTIVITIES' AND IFNULL(vaskType, '') = '' "
    "AND instr(IFNULL(sExecutionId, ''), '_') > 1 AND instr(sExecutionId, '@@') = 0 "
    "AND NOT EXISTS (SELECT 1 FROM activitytaskdbitem e WHERE e.id = CASE WHEN instr(sExecutionId, '@') > 0 "
    "THEN substr(sExecutionId, 1, instr(sExecutionId, '@') - 1) ELSE sExecutionId END)");

} // namespace

int Migration_TypedCardCheckLists::version() const
{
    return 17;
}

MigrationStatements Migration_TypedCardCheckLists::statements() const
{
    // The hold first, while the rows still read as untyped: held because no event addressed it, the list goes by
    // itself once typed. A hold for another reason (a file gone, say) stays.
    return {{QStringLiteral("DELETE FROM heldexecution WHERE cause = 'Unaddressable' AND executionId IN ("
                            "SELECT CASE WHEN IFNULL(executionId, 0) = 0 THEN autoId ELSE executionId END "
                            "FROM taskdbitem WHERE %1)")
                 .arg(untypedCardCheckList),
             QStringLiteral("UPDATE taskdbitem SET vaskType = 'checkLists' WHERE %1").arg(untypedCardCheckList)},
            // What was typed cannot be told from lists typed by the server: going back leaves them typed.
            {}};
}
