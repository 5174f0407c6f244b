/*
 * Stores and reads three kinds of rows that belong to an execution: labels, groupings of
 * components and notification labels. Each kind has a function that turns a record into named
 * column values, one that rebuilds the record from a query row, and a reader constant that ties
 * the latter to its table. The public methods are thin: saving hands the rows and their conversion
 * to insertRecords, and reading hands the reader and the ids to a shared lookup. A new column
 * therefore has to be added to both conversions of its kind and to the table statement.
 */
#include "ExecutionLabelTables.h"

#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

// Builds the text that accompanies a lookup. The value is a QVariant so that a numeric execution
// id and a server id in text form can both be passed. A space is put between head and value:
// "Reading label WHERE executionId=" with 12 gives "Reading label WHERE executionId= 12 from local
// DB".
QString readingFailure(const QString &head, const QVariant &value)
{
    return head + QLatin1Char(' ') + value.toString() + QStringLiteral(" from local DB");
}

// The keys have to match the columns of labeldata and the names read in labelFromRow. The server
// id goes through textOrNull here, whereas the execution header writes "-" for an empty one, so
// the two tables cannot be compared on that column without regard to this.
QVariantMap labelRow(const LabelData &label)
{
    return binds({
        {"executionId", label.executionId},
        {"chainId", label.chainId},
        {"position", label.position},
        {"questionComponentId", label.questionComponentId},
        {"type", label.type},
        {"prefix", label.prefix},
        {"postfix", label.postfix},
        {"sExecutionId", textOrNull(label.sExecutionId)},
    });
}

// The arguments are positional, and the first four are all ints, as the last four are all texts.
// An exchanged pair would compile and silently mix up the fields.
LabelData labelFromRow(const QSqlQuery &query)
{
    return LabelData(intOf(query, "executionId"), intOf(query, "chainId"), intOf(query, "position"),
                     intOf(query, "questionComponentId"), textOf(query, "type"), textOf(query, "prefix"),
                     textOf(query, "postfix"), textOf(query, "sExecutionId"));
}

// A grouping has neither position nor type, so unlike a label it cannot be told apart from another
// of the same chain by its place, only by its component and texts.
QVariantMap groupByRow(const GroupByData &groupBy)
{
    return binds({
        {"executionId", groupBy.executionId},
        {"chainId", groupBy.chainId},
        {"questionComponentId", groupBy.questionComponentId},
        {"prefix", groupBy.prefix},
        {"postfix", groupBy.postfix},
        {"sExecutionId", textOrNull(groupBy.sExecutionId)},
    });
}

GroupByData groupByFromRow(const QSqlQuery &query)
{
    return GroupByData(intOf(query, "executionId"), intOf(query, "chainId"), intOf(query, "questionComponentId"),
                       textOf(query, "prefix"), textOf(query, "postfix"), textOf(query, "sExecutionId"));
}

// Carries the columns of a label plus fillType and fillValue. Those two exist only in this table,
// which is why the label conversion cannot be reused.
QVariantMap notificationLabelRow(const NotificationLabelData &label)
{
    return binds({
        {"executionId", label.executionId},
        {"chainId", label.chainId},
        {"position", label.position},
        {"questionComponentId", label.questionComponentId},
        {"type", label.type},
        {"prefix", label.prefix},
        {"postfix", label.postfix},
        {"fillType", label.fillType},
        {"fillValue", label.fillValue},
        {"sExecutionId", textOrNull(label.sExecutionId)},
    });
}

// Fills a default-constructed record field by field, so the order of these lines does not matter,
// unlike the positional constructors used for the other two kinds. A field left out here would
// keep its default without any error.
NotificationLabelData notificationLabelFromRow(const QSqlQuery &query)
{
    NotificationLabelData label;
    label.executionId = intOf(query, "executionId");
    label.chainId = intOf(query, "chainId");
    label.position = intOf(query, "position");
    label.questionComponentId = intOf(query, "questionComponentId");
    label.type = textOf(query, "type");
    label.prefix = textOf(query, "prefix");
    label.postfix = textOf(query, "postfix");
    label.fillType = textOf(query, "fillType");
    label.fillValue = textOf(query, "fillValue");
    label.sExecutionId = textOf(query, "sExecutionId");
    return label;
}

// The save functions take the table name from these readers, so rows are written to and read from
// the same table. The create statements are passed separately and have to name that table too.
const TableReader<LabelData> labels{QStringLiteral("labeldata"), readingLabel, labelFromRow};
const TableReader<GroupByData> groupBys{QStringLiteral("groupbydata"), readingLabel, groupByFromRow};
const TableReader<NotificationLabelData> notificationLabels{QStringLiteral("notificationLabeldata"),
                                                            QStringLiteral("Reading notificationLabel from local DB"),
                                                            notificationLabelFromRow};

} // namespace

// The parameter is called rows, not labels as in the declaration, because a parameter of that name
// would hide the labels reader whose table name is needed here. The other two save functions
// follow the same pattern.
bool ExecutionLabelTables::saveLabels(const QList<LabelData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::labeldata, replace, labels.table, rows, labelRow,
                  QStringLiteral("Inserting labeldata"));
}

bool ExecutionLabelTables::saveGroupBy(const QList<GroupByData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::groupbydata, replace, groupBys.table, rows, groupByRow,
                  QStringLiteral("Inserting groupbydata"));
}

bool ExecutionLabelTables::saveNotificationLabels(const QList<NotificationLabelData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::notificationLabeldata, replace, notificationLabels.table, rows,
                  notificationLabelRow, QStringLiteral("Inserting notificationLabeldata"));
}

QList<LabelData> ExecutionLabelTables::getLabelsByExecution(int executionId) const
{
    return byExecution(labels, executionId,
                       readingFailure(QStringLiteral("Reading label WHERE executionId="), executionId));
}

// Passes both ids on to the lookup, but only the server id appears in the accompanying text.
QList<LabelData> ExecutionLabelTables::getLabelsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(labels, executionId, sExecutionId,
                             readingFailure(QStringLiteral("Reading label WHERE executionId="), sExecutionId));
}

QList<LabelData> ExecutionLabelTables::getLabelsByChain(int executionId, int chainId) const
{
    return byExecutionAndChain(labels, executionId, chainId);
}

// Works without the local execution id, for callers that know only the server id. The chain
// lookups pass no text of their own, unlike the lookups by execution.
QList<LabelData> ExecutionLabelTables::getLabelsBySIdAndChain(const QString &sExecutionId, int chainId) const
{
    return bySIdAndChain(labels, sExecutionId, chainId);
}

QList<GroupByData> ExecutionLabelTables::getGroupByByExecution(int executionId) const
{
    return byExecution(groupBys, executionId,
                       readingFailure(QStringLiteral("Reading label WHERE executionId="), executionId));
}

QList<GroupByData> ExecutionLabelTables::getGroupByByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(groupBys, executionId, sExecutionId,
                             readingFailure(QStringLiteral("Reading groupby WHERE executionId="), sExecutionId));
}

QList<GroupByData> ExecutionLabelTables::getGroupByByChain(int executionId, int chainId) const
{
    return byExecutionAndChain(groupBys, executionId, chainId);
}

// Shares bySIdAndChain with the labels; the reader passed in decides the table and the type of the
// result.
QList<GroupByData> ExecutionLabelTables::getGroupByBySIdAndChain(const QString &sExecutionId, int chainId) const
{
    return bySIdAndChain(groupBys, sExecutionId, chainId);
}

QList<NotificationLabelData> ExecutionLabelTables::getNotificationLabelsByExecution(int executionId) const
{
    return byExecution(notificationLabels, executionId,
                       readingFailure(QStringLiteral("Reading notificationLabel WHERE executionId="), executionId));
}

QList<NotificationLabelData> ExecutionLabelTables::getNotificationLabelsByExecutionAndSId(int executionId,
                                                                                          const QString &sExecutionId) const
{
    return byExecutionAndSId(notificationLabels, executionId, sExecutionId,
                             readingFailure(QStringLiteral("Reading notificationLabel WHERE sExecutionId="),
                                            sExecutionId));
}

// The only lookup here that writes its own condition, as no shared one covers the position. All
// three values must match: execution 4, chain 2, position 0 does not return the row at position 1.
// The condition leaves out sExecutionId, and the result is a list, so a caller must be ready for
// none or several rows.
QList<NotificationLabelData> ExecutionLabelTables::getNotificationLabelsByPosition(int executionId, int chainId,
                                                                                   int position) const
{
    return notificationLabels.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND position=:position"),
                                    binds({{"executionId", executionId}, {"chainId", chainId}, {"position", position}}));
}
