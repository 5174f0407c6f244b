#include "StateDao.h"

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
    return StateData(query.value(QStringLiteral("value")).toInt(), query.value(QStringLiteral("questionId")).toInt(),
                     query.value(QStringLiteral("stageId")).toInt(), query.value(QStringLiteral("text")).toString(),
                     query.value(QStringLiteral("color")).toString());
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
    return reader.whereIn(QStringLiteral("questionId=? AND stageId=? AND value IN ("), {questionId, stageId},
                          intsToVariants(values));
}
