/*
 * Describes one measure of a task as a plain comparable value. It has the same leading fields as
 * DimensionItem but ends in a text, agg, where that one has an attribute id.
 */
#pragma once

#include <QString>

/** One measure of a task. */
struct MeasureItem
{
    int id = 0;
    int entityId = 0;
    QString entityName;
    QString type;
    int entityValueId = 0;
    QString entityValueName;
    QString agg;

    MeasureItem() = default;
    MeasureItem(int id, int entityId, const QString &entityName, const QString &type,
                int entityValueId, const QString &entityValueName, const QString &agg)
        : id(id), entityId(entityId), entityName(entityName), type(type),
          entityValueId(entityValueId), entityValueName(entityValueName), agg(agg)
    {
    }

    /* Texts are compared exactly, case included, so measures that differ only in agg are unequal. */
    bool operator==(const MeasureItem &other) const
    {
        return id == other.id && entityId == other.entityId && entityName == other.entityName
            && type == other.type && entityValueId == other.entityValueId
            && entityValueName == other.entityValueName && agg == other.agg;
    }
    bool operator!=(const MeasureItem &other) const { return !(*this == other); }
};
