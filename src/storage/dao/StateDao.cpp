/*
 * Maps StateData values to rows of one table and back: saveStateData writes through stateRow,
 * getStateData reads through stateFromRow. The two mappers meet in the five column names alone, so
 * a column added to one must be added to the other, or it is written and not read back.
 */
#include "StateDao.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QSqlQuery>

using namespace DaoQueries;

namespace {

const QString stateTable = QStringLiteral("StateData");

QVariantMap stateRow(const StateData &state)
{
    return {
        {QStringLiteral("value"), state.value},
        {QStringLiteral("questionId"), state.questionId},
        {QStringLiteral("stageId"), state.stageId},
        {QStringLiteral("text"), state.text},
        {QStringLiteral("color"), state.color},
    };
}

StateData stateFromRow(const QSqlQuery &query)
{
    return StateData(ColumnIndexes::value(query, QLatin1String("value")).toInt(),
                     ColumnIndexes::value(query, QLatin1String("questionId")).toInt(),
                     ColumnIndexes::value(query, QLatin1String("stageId")).toInt(),
                     ColumnIndexes::value(query, QLatin1String("text")).toString(),
                     ColumnIndexes::value(query, QLatin1String("color")).toString());
}

} // namespace

bool StateDao::saveStateData(const QList<StateData> &states, bool replace)
{
    return insertRecords(ExecutionTableStatements::stateData, replace, stateTable, states, stateRow,
                  QStringLiteral("Inserting items"));
}

QList<StateData> StateDao::getStateData(int questionId, int stageId, const QList<int> &values) const
{
    const TableReader<StateData> reader{stateTable, QString(), stateFromRow};
    // The text ends in an open IN list for values to fill, and the two ids stand in the order of
    // the placeholders before it. Both are ints, so swapped ids would still run and find the wrong
    // rows.
    return reader.whereIn(QStringLiteral("questionId=? AND stageId=? AND value IN ("), {questionId, stageId},
                          intsToVariants(values));
}
