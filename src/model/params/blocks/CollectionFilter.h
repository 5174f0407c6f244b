#pragma once

#include "model/params/blocks/CollectionValue.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

/** One filter condition of an external collection query. */
struct CollectionFilter
{
    QString field;
    /** The server's "operator" word, passed on unchanged (the member cannot be called operator). */
    QString filterOperator;
    /** The value as sent: a JSON array or object arrives as a variant list or map. */
    QVariant value;
    boost::optional<CollectionValue> collectionValue;

    CollectionFilter() = default;
    CollectionFilter(const QString &field, const QString &filterOperator, const QVariant &value,
                     const boost::optional<CollectionValue> &collectionValue);

    static CollectionFilter fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const CollectionFilter &other) const;
    bool operator!=(const CollectionFilter &other) const { return !(*this == other); }
};
