/*
 * Builds the SQL that turns positive local numbers of platform executions into numbers below -1,
 * and the SQL that turns them back. A row with a platform text id of its own is chosen by that id;
 * task children and sign requests are chosen through two temporary lists of numbers. Those lists
 * are filled before the tables they read from are changed, since afterwards the numbers they look
 * for are no longer positive. The way back goes by the sign of the number alone.
 */
#include "Migration_LocalExecutionNumbers.h"

namespace {

// Rows of an execution the server knows carry "-" (or nothing) where a platform execution has its text id.
QString ofPlatform(const QString &textIdColumn)
{
    // NULL counts as empty here, so a row without a text id keeps its number.
    return QStringLiteral("IFNULL(%1, '') NOT IN ('', '-')").arg(textIdColumn);
}

// Gives one UPDATE: 1 becomes -2 and 7 becomes -8, so no result is ever -1. The test for a number
// above 0 leaves NULL, 0, -1 and numbers already moved as they are, so a second run changes
// nothing.
QString moved(const QString &table, const QString &column, const QString &condition)
{
    return QStringLiteral("UPDATE %1 SET %2 = -%2 - 1 WHERE %2 > 0 AND %3").arg(table, column, condition);
}

} // namespace

int Migration_LocalExecutionNumbers::version() const
{
    return 4;
}

MigrationStatements Migration_LocalExecutionNumbers::statements() const
{
    // The tables of execution content and answers, each with its platform text id beside the number.
    static const QStringList contentTables = {
        QStringLiteral("chaindata"),          QStringLiteral("questiondata"),
        QStringLiteral("chaintochaindata"),   QStringLiteral("componentconditiondata"),
        QStringLiteral("componentdata"),      QStringLiteral("componentparamsdata"),
        QStringLiteral("entitydata"),         QStringLiteral("entityvaluedata"),
        QStringLiteral("attachmententitydata"), QStringLiteral("selectedchaindata"),
        QStringLiteral("selectedquestiondata"), QStringLiteral("selectedcomponentdata"),
        QStringLiteral("readonlyanswerdata"), QStringLiteral("labeldata"),
        QStringLiteral("groupbydata"),        QStringLiteral("notificationLabeldata"),
        QStringLiteral("answeredtrackpointdata"), QStringLiteral("updatedfieldsdata"),
        QStringLiteral("prefilledcomponentdata"), QStringLiteral("answeredchaindata"),
        QStringLiteral("answeredquestiondata"), QStringLiteral("answeredcomponentdata"),
        QStringLiteral("fileattachmentdata"), QStringLiteral("documentsigners"),
        QStringLiteral("quickInputComponentData"), QStringLiteral("processvariablesdata"),
        QStringLiteral("transfervariablesdata"), QStringLiteral("answeredgeopointdata"),
    };
    // The children of a cached task row, by the column that holds the row's number.
    static const QList<QPair<QString, QString>> taskChildren = {
        {QStringLiteral("taskfileattachmentdbitem"), QStringLiteral("executionId")},
        {QStringLiteral("taskmeasuredbitem"), QStringLiteral("taskId")},
        {QStringLiteral("taskdimensiondbitem"), QStringLiteral("taskId")},
        {QStringLiteral("tasktrackdbitem"), QStringLiteral("taskId")},
        {QStringLiteral("taskpolygondbitem"), QStringLiteral("taskId")},
        {QStringLiteral("vksmeetingrequestdbitem"), QStringLiteral("executionId")},
        {QStringLiteral("TaskState"), QStringLiteral("executionId")},
    };

    // Parents and children change in one transaction: their keys agree again only at its end.
    QStringList up = {
        QStringLiteral("PRAGMA defer_foreign_keys = ON"),
        QStringLiteral("CREATE TEMP TABLE localtasknumber (number INTEGER PRIMARY KEY)"),
        QStringLiteral("INSERT OR IGNORE INTO localtasknumber SELECT executionId FROM taskdbitem WHERE executionId > 0 "
                       "AND ")
            + ofPlatform(QStringLiteral("sExecutionId")),
        QStringLiteral("CREATE TEMP TABLE localsignednumber (number INTEGER PRIMARY KEY)"),
        QStringLiteral("INSERT OR IGNORE INTO localsignednumber SELECT executionId FROM answeredcomponentdata "
                       "WHERE executionId > 0 AND ")
            + ofPlatform(QStringLiteral("sExecutionId")),
    };
    // These rows are matched by number against the list taken from taskdbitem, so it does not
    // matter that the parents still hold the old numbers at this point.
    for (const auto &child : taskChildren)
        up.append(moved(child.first, child.second,
                        child.second + QStringLiteral(" IN (SELECT number FROM localtasknumber)")));
    // Sign requests are matched through the answers' numbers, collected before the loop below
    // moves answeredcomponentdata.
    up.append(moved(QStringLiteral("signrequests"), QStringLiteral("executionId"),
                    QStringLiteral("executionId IN (SELECT number FROM localsignednumber)")));
    up.append(moved(QStringLiteral("taskdbitem"), QStringLiteral("executionId"), ofPlatform(QStringLiteral("sExecutionId"))));
    // Still finds the rows whose executionId has just moved, because the condition reads the text
    // id, which no statement here changes.
    up.append(moved(QStringLiteral("taskdbitem"), QStringLiteral("autoId"), ofPlatform(QStringLiteral("sExecutionId"))));
    up.append(moved(QStringLiteral("executiondata"), QStringLiteral("id"), ofPlatform(QStringLiteral("sId"))));
    for (const QString &table : contentTables)
        up.append(moved(table, QStringLiteral("executionId"), ofPlatform(QStringLiteral("sExecutionId"))));
    up.append(moved(QStringLiteral("vaskReserveDataIds"), QStringLiteral("vaskReserveDataId"),
                    ofPlatform(QStringLiteral("vaskReserveDataGuid"))));
    // A temporary table lives as long as its connection: left in place, it would make the CREATE
    // fail if these statements ran there again.
    up.append(QStringLiteral("DROP TABLE localtasknumber"));
    up.append(QStringLiteral("DROP TABLE localsignednumber"));

    // Back: every negative local number returns to where it came from.
    QStringList down;
    // The same formula undoes itself: -8 becomes 7 and -2 becomes 1. The bound of -1 keeps "no
    // execution" from turning into 0.
    const auto back = [](const QString &table, const QString &column) {
        return QStringLiteral("UPDATE %1 SET %2 = -%2 - 1 WHERE %2 < -1").arg(table, column);
    };
    down.append(QStringLiteral("BEGIN TRANSACTION;"));
    // SQLite switches this setting off at each COMMIT, so it is set inside the transaction it
    // serves. Key checks then wait for the COMMIT below, while children and parents disagree in
    // between.
    down.append(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    for (const auto &child : taskChildren)
        down.append(back(child.first, child.second));
    down.append(back(QStringLiteral("signrequests"), QStringLiteral("executionId")));
    down.append(back(QStringLiteral("taskdbitem"), QStringLiteral("executionId")));
    down.append(back(QStringLiteral("taskdbitem"), QStringLiteral("autoId")));
    down.append(back(QStringLiteral("executiondata"), QStringLiteral("id")));
    for (const QString &table : contentTables)
        down.append(back(table, QStringLiteral("executionId")));
    down.append(back(QStringLiteral("vaskReserveDataIds"), QStringLiteral("vaskReserveDataId")));
    down.append(QStringLiteral("COMMIT;"));
    return {up, down};
}
