#include "DistanceFilterItem.h"

QString DistanceFilterItem::toString() const
{
    // All four texts are substituted in one pass, so a "%1" inside the name stays as it is.
    return QStringLiteral("{%1, \"%2\", \"%3\", %4}")
        .arg(QString::number(id), name, type.toString(), QString::number(filterAttribute));
}
