#pragma once

#include "storage/dao/DaoQueries.h"
#include "storage/dao/RowValues.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// What the tables of the execution data-access object share: the binds of their usual keys and the
// reads of a table by execution, by server execution and by chain.
namespace ExecutionDaoSql {

QVariantMap byExecutionBinds(int executionId);
QVariantMap byExecutionAndSIdBinds(int executionId, const QString &sExecutionId);
/** The key of one answered chain copy. */
QVariantMap componentKeyBinds(int executionId, int chainId, int answeredPosition);
/** The key of one answered component, whatever its question. */
QVariantMap pointKeyBinds(int executionId, int chainId, int answeredPosition, int componentId);

extern const QString readingLabel;

template<typename Record>
QList<Record> byExecution(const DaoQueries::TableReader<Record> &reader, int executionId)
{
    return reader.where(QStringLiteral("executionId=:executionId"), byExecutionBinds(executionId));
}

template<typename Record>
QList<Record> byExecutionAndSId(const DaoQueries::TableReader<Record> &reader, int executionId,
                                const QString &sExecutionId)
{
    return reader.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId"),
                        RowValues::binds({{"executionId", executionId}, {"sExecutionId", sExecutionId}}));
}

template<typename Record>
QList<Record> byExecutionAndChain(const DaoQueries::TableReader<Record> &reader, int executionId, int chainId)
{
    return reader.where(QStringLiteral("executionId=:executionId AND chainId=:chainId"),
                        RowValues::binds({{"executionId", executionId}, {"chainId", chainId}}));
}

template<typename Record>
QList<Record> bySIdAndChain(const DaoQueries::TableReader<Record> &reader, const QString &sExecutionId, int chainId)
{
    return reader.where(QStringLiteral("sExecutionId=:sExecutionId AND chainId=:chainId"),
                        RowValues::binds({{"sExecutionId", sExecutionId}, {"chainId", chainId}}));
}

} // namespace ExecutionDaoSql
