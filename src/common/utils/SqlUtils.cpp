/*
 * Builds placeholder text for SQL statements and cuts bound values into runs of limited length.
 */
#include "SqlUtils.h"

#include <QStringList>

QString sqlPlaceholders(int count)
{
    if (count <= 0)
        return QString();
    QStringList marks;
    marks.reserve(count);
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

QString sqlValuesPlaceholders(int rows, int columns)
{
    if (rows <= 0)
        return QString();
    const QString group = QLatin1Char('(') + sqlPlaceholders(columns) + QLatin1Char(')');
    QStringList groups;
    groups.reserve(rows);
    for (int i = 0; i < rows; ++i)
        groups.append(group);
    return groups.join(QStringLiteral(", "));
}

QList<QVariantList> sqlBindChunks(const QVariantList &values, int chunkSize)
{
    QList<QVariantList> chunks;
    // At least 1, because a step of 0 would keep the loop below from advancing. Five values with a
    // size of 2 give runs of 2, 2 and 1.
    const int size = qMax(1, chunkSize);
    for (int start = 0; start < values.size(); start += size)
        chunks.append(values.mid(start, size));
    return chunks;
}
