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
/** The key of one answered question of a chain copy. */
QVariantMap questionKeyBinds(int executionId, int chainId, int answeredPosition, int questionId);

extern const QString readingLabel;

/** A failed read logs failureWarning instead of the reader's own. */
template<typename Record>
QList<Record> byExecution(const DaoQueries::TableReader<Record> &reader, int executionId,
                          const QString &failureWarning)
{
    return reader.where(QStringLiteral("executionId=:executionId"), byExecutionBinds(executionId), failureWarning);
}

/** A failed read logs failureWarning instead of the reader's own. */
template<typename Record>
QList<Record> byExecutionAndSId(const DaoQueries::TableReader<Record> &reader, int executionId,
                                const QString &sExecutionId, const QString &failureWarning)
{
    return reader.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId"),
                        byExecutionAndSIdBinds(executionId, sExecutionId), failureWarning);
}

template<typename Record>
QList<Record> byExecution(const DaoQueries::TableReader<Record> &reader, int executionId)
{
    return byExecution(reader, executionId, reader.warning);
}

template<typename Record>
QList<Record> byExecutionAndSId(const DaoQueries::TableReader<Record> &reader, int executionId,
                                const QString &sExecutionId)
{
    return byExecutionAndSId(reader, executionId, sExecutionId, reader.warning);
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
