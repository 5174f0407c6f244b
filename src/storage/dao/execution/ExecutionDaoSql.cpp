/*
 * Builds the named bind maps for the usual execution keys. Their names must match the
 * :placeholders of the conditions they are used with, and the two longer keys extend
 * componentKeyBinds, so a column added there reaches them too.
 */
#include "ExecutionDaoSql.h"

using namespace RowValues;

namespace ExecutionDaoSql {

// Must not be read from another file's static initialiser, as the order between files is
// undefined.
const QString readingLabel = QStringLiteral("Reading label from local DB");

QVariantMap byExecutionBinds(int executionId)
{
    return binds({{"executionId", executionId}});
}

QVariantMap byExecutionAndSIdBinds(int executionId, const QString &sExecutionId)
{
    return binds({{"executionId", executionId}, {"sExecutionId", sExecutionId}});
}

QVariantMap componentKeyBinds(int executionId, int chainId, int answeredPosition)
{
    return binds({{"executionId", executionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}});
}

QVariantMap pointKeyBinds(int executionId, int chainId, int answeredPosition, int componentId)
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("componentId"), componentId);
    return key;
}

QVariantMap questionKeyBinds(int executionId, int chainId, int answeredPosition, int questionId)
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("questionId"), questionId);
    return key;
}

} // namespace ExecutionDaoSql
