#pragma once

#include <QString>

/** Points a collection filter at a field of the entries chosen in another component's answer. */
struct CollectionValue
{
    int questionComponentId = 0;
    QString collectionField;

    CollectionValue() = default;
    CollectionValue(int questionComponentId, const QString &collectionField)
        : questionComponentId(questionComponentId)
        , collectionField(collectionField)
    {
    }

    bool operator==(const CollectionValue &other) const
    {
        return questionComponentId == other.questionComponentId
            && collectionField == other.collectionField;
    }
    bool operator!=(const CollectionValue &other) const { return !(*this == other); }
};
