/*
 * Builds the list of statements that creates the whole first schema, in the form MigrationManager
 * runs. The table statements come from the two shared headers, and the list carries its own BEGIN
 * and COMMIT. MigrationManager::upAndRecord looks for that closing COMMIT and puts the version row
 * in just before it, so the tables and the record of version 1 are committed together or not at
 * all.
 */
#include "MigrationInit.h"

#include "storage/database/CacheTableStatements.h"
#include "storage/database/ExecutionTableStatements.h"

int MigrationInit::version() const
{
    return 1;
}

// dbVersion is run here although MigrationManager::currentVersion has already created that table,
// so its statement has to succeed on a table that exists.
MigrationStatements MigrationInit::statements() const
{
    using namespace CacheTableStatements;
    using namespace ExecutionTableStatements;

    // The position of a statement is the iteration number that error texts name: keep the order.
    const QStringList up = {
        QStringLiteral("BEGIN TRANSACTION;"),
        dbVersion,
        taskState,
        filterItem,
        filterItemValue,
        activitydbitem,
        subjectdbitem,
        objectdbitem,
        inspectordbitem,
        documentsfiledbitem,
        mediafiledbitem,
        dailytracklocationdata,
        taskdbitem,
        stagedata,
        executiondata,
        chaindata,
        questiondata,
        chaintochaindata,
        componentconditiondata,
        componentdata,
        componentparamsdata,
        entitydata,
        entityvaluedata,
        attachmententitydata,
        selectedchaindata,
        selectedquestiondata,
        selectedcomponentdata,
        readonlyanswerdata,
        labeldata,
        groupbydata,
        notificationLabeldata,
        answeredtrackpointdata,
        updatedfieldsdata,
        prefilledcomponentdata,
        stateData,
        activityactivetaskdbitem,
        activityeventdbitem,
        activitytaskdbitem,
        taskfileattachmentdbitem,
        taskmeasuredbitem,
        taskdimensiondbitem,
        tasktrackdbitem,
        taskpolygondbitem,
        vksmeetingrequestdbitem,
        answeredchaindata,
        answeredquestiondata,
        answeredcomponentdata,
        notificationdbitem,
        pushnotificationdbitem,
        notificationdimensiondbitem,
        screendata,
        fileattachmentdata,
        documentsigners,
        signrequests,
        quickInputComponentData,
        vaskReserveDataIds,
        processvariablesdata,
        transfervariablesdata,
        profile,
        availableOrganization,
        subjects,
        companies,
        profileSchema,
        QStringLiteral("COMMIT; "),
    };
    // The second list is empty: unrolling this version runs no statement and leaves the tables.
    return {up, {}};
}
