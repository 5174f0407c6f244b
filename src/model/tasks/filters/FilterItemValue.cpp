#include "FilterItemValue.h"

QString FilterItemValue::toString() const
{
    // One multi-argument pass, so a name holding "%1" stays as it is.
    return QStringLiteral("{%1, \"%2\", %3}")
        .arg(QString::number(id), name, QString::number(position));
}
