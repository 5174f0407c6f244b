#include "ActivityExecutionTables.h"

#include "common/constants/TaskKinds.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

const QString processVariablesTable = QStringLiteral("processvariablesdata");
const QString transferVariablesTable = QStringLiteral("transfervariablesdata");

// The list words of the event identifiers, in the order the lists are written.
const QString documentsWord = QStringLiteral("vaskDocuments");
const QString entitiesWord = QStringLiteral("vaskEntities");
const QString xsdTabsWord = QStringLiteral("vaskXsdTabs");
const QString checkListsWord = QStringLiteral("vaskCheckLists");

} // namespace

bool ActivityExecutionTables::saveVariables(int executionId, const QString &sExecutionId,
                                            const QList<ServerVariableData> &variables, const QString &table, bool replace)
{
    QString create;
    if (table == processVariablesTable)
        create = ExecutionTableStatements::processvariablesdata;
    else if (table == transferVariablesTable)
        create = ExecutionTableStatements::transfervariablesdata;
    if (create.isEmpty()) {
        qWarning() << "No variables table" << table;
        return false;
    }
    return insertRecords(create, replace, table, variables,
                  [&](const ServerVariableData &variable) {
                      return QVariantMap{{QStringLiteral("executionId"), executionId},
                                         {QStringLiteral("sExecutionId"), sExecutionId},
                                         {QStringLiteral("name"), variable.name},
                                         {QStringLiteral("type"), variable.type}};
                  },
                  QStringLiteral("Inserting ") + table);
}

bool ActivityExecutionTables::saveProcessVariables(int executionId, const QString &sExecutionId,
                                                   const QList<ServerVariableData> &variables, bool replace)
{
    return saveVariables(executionId, sExecutionId, variables, processVariablesTable, replace);
}

bool ActivityExecutionTables::saveTransferVariables(int executionId, const QString &sExecutionId,
                                                    const QList<ServerVariableData> &variables, bool replace)
{
    return saveVariables(executionId, sExecutionId, variables, transferVariablesTable, replace);
}

bool ActivityExecutionTables::saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                                     const VaskEventTasksData &event)
{
    QList<QVariantMap> rows;
    const QList<QPair<QString, const QList<VaskReserveData> *>> lists = {
        {documentsWord, &event.documents},
        {entitiesWord, &event.entities},
        {xsdTabsWord, &event.xsdTabs},
        {checkListsWord, &event.checkLists},
    };
    for (const auto &list : lists) {
        for (const VaskReserveData &step : *list.second) {
            rows.append({{QStringLiteral("vaskReserveDataType"), list.first},
                         {QStringLiteral("vaskReserveDataId"), step.executionId},
                         {QStringLiteral("vaskReserveDataGuid"), step.sExecutionId},
                         {QStringLiteral("vaskReserveDataStandardEntityId"), step.standardEntityId},
                         {QStringLiteral("eventId"), eventId},
                         {QStringLiteral("executionId"), keyText(eventExecutionId)}});
        }
    }
    const QVariantMap columns = rows.isEmpty() ? QVariantMap() : rows.first();
    // The event's steps as the server gave them last replace those stored before: an event opened again
    // lists each step once.
    SqlTransaction transaction;
    QSqlQuery query;
    query.exec(ExecutionTableStatements::vaskReserveDataIds);
    return exec(query,
                QStringLiteral("DELETE FROM vaskReserveDataIds WHERE eventId=:eventId "
                               "AND IFNULL(executionId, '')=:executionId"),
                binds({{"eventId", eventId}, {"executionId", keyText(eventExecutionId)}}),
                QStringLiteral("Replacing vaskReserveDataIds"), QStringLiteral("DELETE ERROR:"))
        && insertRows(ExecutionTableStatements::vaskReserveDataIds,
                      insertStatement(true, QStringLiteral("vaskReserveDataIds"), columns.keys()), rows.size(),
                      [&](int index) { return rows.at(index); }, QStringLiteral("Inserting vaskReserveDataIds"))
        && transaction.commit();
}

void ActivityExecutionTables::loadVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                                     VaskEventTasksData &event) const
{
    select(QStringLiteral("SELECT * FROM vaskReserveDataIds WHERE eventId=:eventId "
                          "AND IFNULL(executionId, '')=:executionId ORDER BY id"),
           binds({{"eventId", eventId}, {"executionId", keyText(eventExecutionId)}}), QString(),
           [&](const QSqlQuery &query) {
               VaskReserveData step;
               step.executionId = intOf(query, "vaskReserveDataId");
               step.sExecutionId = textOf(query, "vaskReserveDataGuid");
               // The entry the page lists opens the step by its guid, the server id of its task row.
               step.guid = step.sExecutionId;
               step.standardEntityId = intOf(query, "vaskReserveDataStandardEntityId");
               const QString type = textOf(query, "vaskReserveDataType");
               if (type == documentsWord)
                   event.documents.append(step);
               else if (type == entitiesWord)
                   event.entities.append(step);
               else if (type == xsdTabsWord)
                   event.xsdTabs.append(step);
               else if (type == checkListsWord)
                   event.checkLists.append(step);
           });
}

boost::optional<QList<int>> ActivityExecutionTables::activityStepExecutionIds(const QString &appealId,
                                                                               const QStringList &eventIds) const
{
    QList<int> ids;
    const RowReader collect = [&ids](const QSqlQuery &query) {
        const int id = query.value(0).toInt();
        if (id != 0 && !ids.contains(id))
            ids.append(id);
    };
    QVariantList events;
    for (const QString &eventId : eventIds)
        events.append(eventId);
    const bool read =
        select(QStringLiteral("SELECT DISTINCT s.vaskReserveDataId FROM vaskReserveDataIds s "
                              "JOIN activitytaskdbitem e ON e.id = s.eventId WHERE e.appealId = :appealId"),
               binds({{"appealId", appealId}}), QStringLiteral("Reading the steps of an activity"), collect)
        && (events.isEmpty()
            || selectIn(QStringLiteral("SELECT DISTINCT vaskReserveDataId FROM vaskReserveDataIds WHERE eventId IN ("),
                        {}, events, QStringLiteral("Reading the steps of an activity"), collect))
        // The card's control check lists belong to no event: they are the appeal's by the guid they are sent by
        // (the appeal's id before the first "_", no "@@"), typed so or stored without a type.
        && select(QStringLiteral("SELECT DISTINCT CASE WHEN IFNULL(executionId, 0) = 0 THEN autoId ELSE executionId END "
                                 "FROM taskdbitem WHERE taskSource = :source "
                                 "AND (IFNULL(vaskType, '') = '' OR vaskType = 'checkLists') "
                                 "AND substr(sExecutionId, 1, length(:prefix)) = :prefix "
                                 "AND instr(sExecutionId, '@@') = 0"),
                  binds({{"source", TaskSources::vaskActivities}, {"prefix", appealId + QLatin1Char('_')}}),
                  QStringLiteral("Reading the control check lists of an activity"), collect);
    if (!read)
        return boost::none;
    return ids;
}

QList<ServerVariableData> ActivityExecutionTables::getVariables(int executionId, const QString &sExecutionId,
                                                                const QString &table) const
{
    // The table name goes into the statement: only the two variable tables may.
    if (table != QLatin1String("processvariablesdata") && table != QLatin1String("transfervariablesdata")) {
        qWarning().noquote() << "No variables table:" << table;
        return {};
    }
    return selectList<ServerVariableData>(
        QStringLiteral("SELECT * FROM ") + table
            + QStringLiteral(" WHERE executionId=:executionId AND sExecutionId=:sExecutionId"),
        byExecutionAndSIdBinds(executionId, sExecutionId), QStringLiteral("Reading Variables from local DB"),
        [](const QSqlQuery &query) {
            return ServerVariableData(textOf(query, "name"), textOf(query, "type"), ServerComponentParamsData());
        });
}
