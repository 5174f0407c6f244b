/*
 * Builds the log text of a list filter, with the text of its values joined in their stored order.
 */
#include "FilterItem.h"

#include <QStringList>

QString FilterItem::toString() const
{
    QStringList valueTexts;
    for (const FilterItemValue &value : values)
        valueTexts.append(value.toString());
    // One multi-argument pass, so a "%1" inside a name or value text is not replaced.
    return QStringLiteral("{%1, \"%2\", \"%3\", %4, [%5]}")
        .arg(QString::number(id), name, type.toString(), QString::number(filterAttribute),
             valueTexts.join(QLatin1String(", ")));
}
