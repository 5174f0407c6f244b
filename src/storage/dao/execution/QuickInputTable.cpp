/*
 * Stores short texts entered for a component of an appeal and keeps their number down. Saving
 * opens a transaction, runs the table's create statement, makes room through dropOldestQuickInput,
 * inserts the new row and commits. Making room relies on getQuickInputs returning the oldest row
 * first.
 */
#include "QuickInputTable.h"

#include "storage/dao/AnswerRows.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

using namespace AnswerRows;

// A failed read logs only the driver's text.
const TableReader<QuickInputItem> quickInputs{QStringLiteral("quickInputComponentData"), QString(), quickInputFromRow};

} // namespace

bool QuickInputTable::saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text,
                                     bool replace)
{
    SqlTransaction transaction;
    {
        QSqlQuery create;
        create.exec(ExecutionTableStatements::quickInputComponentData);
    }
    // This has to run before the insert: afterwards the new text would be found among the stored
    // ones and nothing would be dropped.
    if (!dropOldestQuickInput(appealId, key, text))
        return false;
    // The keys of this map become the column names of the insert and its values are bound to them.
    // The time is cut to whole seconds, so 1700000000999 ms is stored as 1700000000.
    const QVariantMap row = binds({
        {"appealId", appealId},
        {"executionId", key.executionId},
        {"componentId", key.componentId},
        {"chainId", key.chainId},
        {"answeredPosition", key.answeredPosition},
        {"questionId", key.questionId},
        {"sExecutionId", key.sExecutionId},
        {"stringAnswer", text},
        {"answerTime", QDateTime::currentMSecsSinceEpoch() / 1000},
    });
    return run(insertStatement(replace, quickInputs.table, row.keys()), row,
               QStringLiteral("Inserting quickInputComponentData"), QStringLiteral("INSERT INTO ERROR:"))
           && transaction.commit();
}

// Of the key only componentId is used, so the result can span several executions of the appeal.
QList<QuickInputItem> QuickInputTable::getQuickInputs(const QString &appealId, const ComponentIdItem &key) const
{
    // Saves within one second share their time; the row written last is the newer one.
    return quickInputs.where(QStringLiteral("appealId=:appealId AND componentId=:componentId ORDER BY answerTime, rowid"),
                             binds({{"appealId", appealId}, {"componentId", key.componentId}}));
}

bool QuickInputTable::deleteQuickInputsByAppeal(const QString &appealId)
{
    return change(QStringLiteral("DELETE FROM quickInputComponentData WHERE appealId=:appealId"), binds({{"appealId", appealId}}),
        QStringLiteral("Deleting quickInputComponentData with: appealId = %1").arg(appealId),
        QStringLiteral("DELETE ERROR:"));
}

bool QuickInputTable::deleteQuickInput(int executionId, int componentId, const QString &text)
{
    // The text is filled into the log message last, so a sequence such as %2 inside it is not
    // taken for a place marker.
    return change(QStringLiteral("DELETE FROM quickInputComponentData WHERE executionId=:executionId AND "
                       "componentId=:componentId AND stringAnswer=:stringAnswer"),
        binds({{"executionId", executionId}, {"componentId", componentId}, {"stringAnswer", text}}),
        QStringLiteral("Deleting quickInputComponentData with: executionId = %1, id = %2, answer = %3")
            .arg(executionId)
            .arg(componentId)
            .arg(text),
        QStringLiteral("DELETE ERROR:"));
}

// With A and B stored, saving C deletes A and leaves room for C, while saving B again deletes
// nothing. At most one text is dropped per call.
bool QuickInputTable::dropOldestQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text)
{
    const QList<QuickInputItem> stored = getQuickInputs(appealId, key);
    if (stored.size() < 2)
        return true;
    for (const QuickInputItem &item : stored) {
        if (item.stringAnswer == text)
            return true;
    }
    const QuickInputItem &oldest = stored.first();
    // The ids come from the stored row rather than from key, because the oldest text may have been
    // saved under another execution of the same appeal.
    return deleteQuickInput(oldest.componentIdItem.executionId, oldest.componentIdItem.componentId, oldest.stringAnswer);
}
