#include "ActivityExecutionTables.h"

#include "common/constants/TaskKinds.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSet>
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

// Kept in place of the execution id the event is listed under for a step the server no longer lists: a step stays
// the event's for good, listed and counted while it holds unsent work. No server id starts with a control character.
const QString unlistedMark = QStringLiteral("\x01unlisted");

QString stepKey(const VaskReserveData &step)
{
    return step.executionId != 0 ? QString::number(step.executionId)
                                 : step.sExecutionId + QLatin1Char('|') + QString::number(step.standardEntityId);
}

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
    QSet<QString> listed;
    const QList<QPair<QString, const QList<VaskReserveData> *>> lists = {
        {documentsWord, &event.documents},
        {entitiesWord, &event.entities},
        {xsdTabsWord, &event.xsdTabs},
        {checkListsWord, &event.checkLists},
    };
    for (const auto &list : lists) {
        for (const VaskReserveData &step : *list.second) {
            listed.insert(stepKey(step));
            rows.append({{QStringLiteral("vaskReserveDataType"), list.first},
                         {QStringLiteral("vaskReserveDataId"), step.executionId},
                         {QStringLiteral("vaskReserveDataGuid"), step.sExecutionId},
                         {QStringLiteral("vaskReserveDataStandardEntityId"), step.standardEntityId},
                         {QStringLiteral("eventId"), eventId},
                         {QStringLiteral("executionId"), keyText(eventExecutionId)}});
        }
    }
    // The event's steps as the server gave them last replace those stored before, under whatever execution id the
    // event was listed then: an event opened again lists each step once, and a step kept because it waits is in
    // the list given (the caller adds it). A step stored before and not given stays the event's, marked unlisted
    // and first: it may hold unsent work again later (its screen still open), and then belongs to no other event.
    SqlTransaction transaction;
    QSqlQuery query;
    query.exec(ExecutionTableStatements::vaskReserveDataIds);
    QList<QVariantMap> unlisted;
    const bool read = select(
        QStringLiteral("SELECT * FROM vaskReserveDataIds WHERE eventId=:eventId ORDER BY id"), binds({{"eventId", eventId}}),
        QStringLiteral("Reading the stored steps of an event"), [&](const QSqlQuery &stored) {
            VaskReserveData step;
            step.executionId = intOf(stored, "vaskReserveDataId");
            step.sExecutionId = textOf(stored, "vaskReserveDataGuid");
            step.standardEntityId = intOf(stored, "vaskReserveDataStandardEntityId");
            if (listed.contains(stepKey(step)))
                return;
            listed.insert(stepKey(step));
            unlisted.append({{QStringLiteral("vaskReserveDataType"), textOf(stored, "vaskReserveDataType")},
                             {QStringLiteral("vaskReserveDataId"), step.executionId},
                             {QStringLiteral("vaskReserveDataGuid"), step.sExecutionId},
                             {QStringLiteral("vaskReserveDataStandardEntityId"), step.standardEntityId},
                             {QStringLiteral("eventId"), eventId},
                             {QStringLiteral("executionId"), unlistedMark}});
        });
    if (!read)
        return false;
    rows = unlisted + rows;
    const QVariantMap columns = rows.isEmpty() ? QVariantMap() : rows.first();
    return exec(query, QStringLiteral("DELETE FROM vaskReserveDataIds WHERE eventId=:eventId"),
                binds({{"eventId", eventId}}), QStringLiteral("Replacing vaskReserveDataIds"),
                QStringLiteral("DELETE ERROR:"))
        && insertRows(ExecutionTableStatements::vaskReserveDataIds,
                      insertStatement(true, QStringLiteral("vaskReserveDataIds"), columns.keys()), rows.size(),
                      [&](int index) { return rows.at(index); }, QStringLiteral("Inserting vaskReserveDataIds"))
        && transaction.commit();
}

void ActivityExecutionTables::loadVaskReserveDataIds(const QString &eventId, VaskEventTasksData &event,
                                                     QList<int> *earlier) const
{
    struct Stored
    {
        QString type;
        VaskReserveData step;
        QString listing;
    };
    QList<Stored> rows;
    select(QStringLiteral("SELECT * FROM vaskReserveDataIds WHERE eventId=:eventId ORDER BY id"),
           binds({{"eventId", eventId}}), QString(), [&](const QSqlQuery &query) {
               Stored row;
               row.step.executionId = intOf(query, "vaskReserveDataId");
               row.step.sExecutionId = textOf(query, "vaskReserveDataGuid");
               // The entry the page lists opens the step by its guid, the server id of its task row.
               row.step.guid = row.step.sExecutionId;
               row.step.standardEntityId = intOf(query, "vaskReserveDataStandardEntityId");
               row.type = textOf(query, "vaskReserveDataType");
               row.listing = textOf(query, "executionId");
               rows.append(row);
           });
    if (rows.isEmpty())
        return;
    // This release stores an event's steps under the event alone, as the server listed them last, and those it
    // listed before marked unlisted. An older one kept a set per execution id the event was listed under, and left
    // the earlier sets when the id changed: the set stored last comes first, and a step only an earlier set or the
    // mark names is reported, for the caller to keep only while it waits.
    boost::optional<QString> latest;
    for (const Stored &row : qAsConst(rows)) {
        if (row.listing != unlistedMark)
            latest = row.listing;
    }
    const auto isLatest = [&latest](const Stored &row) { return latest && row.listing == *latest; };
    const auto keyOf = [](const VaskReserveData &step) { return stepKey(step); };
    QSet<QString> seen;
    const auto append = [&](const Stored &row, bool fromEarlier) {
        if (seen.contains(keyOf(row.step)))
            return;
        QList<VaskReserveData> *list = nullptr;
        if (row.type == documentsWord)
            list = &event.documents;
        else if (row.type == entitiesWord)
            list = &event.entities;
        else if (row.type == xsdTabsWord)
            list = &event.xsdTabs;
        else if (row.type == checkListsWord)
            list = &event.checkLists;
        if (!list)
            return;
        seen.insert(keyOf(row.step));
        list->append(row.step);
        if (fromEarlier && earlier && row.step.executionId != 0)
            earlier->append(row.step.executionId);
    };
    for (const Stored &row : qAsConst(rows)) {
        if (isLatest(row))
            append(row, false);
    }
    for (const Stored &row : qAsConst(rows)) {
        if (!isLatest(row))
            append(row, true);
    }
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
