/*
 * Groups four classifier objects into one value that is read from and written to JSON as a unit.
 * The members are held by value, so copying the struct copies all four, and equality compares them
 * pair by pair.
 */
#pragma once

#include "model/content/entities/ServerComplexEntityObjectData.h"

#include <QJsonObject>

/** The four classifier objects of a complex entity value; always all four, possibly empty. */
struct ServerComplexEntityValueXsdData
{
    ServerComplexEntityObjectData objectKind;
    ServerComplexEntityObjectData objectRiskCategory;
    ServerComplexEntityObjectData objectSubKind;
    ServerComplexEntityObjectData objectType;

    ServerComplexEntityValueXsdData() = default;
    /* All four parameters have the same type, so the compiler accepts swapped arguments; keep to
       the order kind, risk category, sub-kind, type. */
    ServerComplexEntityValueXsdData(const ServerComplexEntityObjectData &objectKind,
                                    const ServerComplexEntityObjectData &objectRiskCategory,
                                    const ServerComplexEntityObjectData &objectSubKind,
                                    const ServerComplexEntityObjectData &objectType)
        : objectKind(objectKind)
        , objectRiskCategory(objectRiskCategory)
        , objectSubKind(objectSubKind)
        , objectType(objectType)
    {
    }

    static ServerComplexEntityValueXsdData fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ServerComplexEntityValueXsdData &other) const
    {
        /* A member added to the struct has to be compared here too, or values differing just in it
           would count as equal. */
        return objectKind == other.objectKind && objectRiskCategory == other.objectRiskCategory
            && objectSubKind == other.objectSubKind && objectType == other.objectType;
    }
    bool operator!=(const ServerComplexEntityValueXsdData &other) const { return !(*this == other); }
};
