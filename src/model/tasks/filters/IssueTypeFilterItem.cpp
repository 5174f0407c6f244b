/*
 * Prints an issue type for logs, filling both placeholders in one pass.
 */
#include "IssueTypeFilterItem.h"

QString IssueTypeFilterItem::toString() const
{
    return QStringLiteral("{%1, \"%2\"}").arg(QString::number(id), name);
}
