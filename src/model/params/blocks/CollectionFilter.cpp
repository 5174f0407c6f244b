/*
 * Reads a filter condition from JSON, writes it back and compares it. The comparison value stays a
 * QVariant because its JSON type is not fixed, while the optional collection value is a nested
 * object that toJson writes only when it is set.
 */
#include "CollectionFilter.h"

#include <QVariantMap>

namespace {
const QString FieldKey = QStringLiteral("field");
const QString OperatorKey = QStringLiteral("operator");
const QString ValueKey = QStringLiteral("value");
const QString CollectionValueKey = QStringLiteral("collection_value");
const QString QuestionComponentIdKey = QStringLiteral("question_component_id");
const QString CollectionFieldKey = QStringLiteral("collection_field");
}

CollectionFilter::CollectionFilter(const QString &field, const QString &filterOperator,
                                   const QVariant &value,
                                   const boost::optional<CollectionValue> &collectionValue)
    : field(field)
    , filterOperator(filterOperator)
    , value(value)
    , collectionValue(collectionValue)
{
}

CollectionFilter CollectionFilter::fromJson(const QJsonObject &json)
{
    // Going through variants makes the texts lenient: a "field" of 12 reads as "12" here, where
    // QJsonValue::toString() would give an empty text.
    const QVariantMap map = json.toVariantMap();
    CollectionFilter filter;
    filter.field = map.value(FieldKey).toString();
    filter.filterOperator = map.value(OperatorKey).toString();
    filter.value = map.value(ValueKey);

    const QJsonValue collectionValue = json.value(CollectionValueKey);
    // A null or a text leaves collectionValue unset, but an empty object sets it, with id 0 and an
    // empty field. The two cases compare as different and are written differently.
    if (collectionValue.isObject()) {
        const QJsonObject object = collectionValue.toObject();
        filter.collectionValue = CollectionValue(object.value(QuestionComponentIdKey).toInt(),
                                                 object.value(CollectionFieldKey).toString());
    }
    return filter;
}

QJsonObject CollectionFilter::toJson() const
{
    // A filter without a value writes "value" as null instead of dropping the key.
    QJsonObject json = QJsonObject::fromVariantMap(
        {{FieldKey, field}, {OperatorKey, filterOperator}, {ValueKey, value}});
    if (collectionValue) {
        json.insert(CollectionValueKey,
                    QJsonObject{{QuestionComponentIdKey, collectionValue->questionComponentId},
                                {CollectionFieldKey, collectionValue->collectionField}});
    }
    return json;
}

bool CollectionFilter::operator==(const CollectionFilter &other) const
{
    return field == other.field && filterOperator == other.filterOperator && value == other.value
        && collectionValue == other.collectionValue;
}
