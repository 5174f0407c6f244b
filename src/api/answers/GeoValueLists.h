#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// The position values of the answers body are lists of numbers; each element keeps its own type
// (double, float or 64-bit) so the JSON writer sends single-precision values widened, not rounded.

template<typename T>
QVariantList variantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

inline QVariantList variantLists(const QList<QList<double>> &lists)
{
    QVariantList list;
    list.reserve(lists.size());
    for (const QList<double> &inner : lists)
        list.append(QVariant(variantList(inner)));
    return list;
}
