/*
 * Describes one dimension as a plain value without any reference to its owner. The conversions to
 * and from DimensionDbItem add and remove that owner, while the remaining values pass through
 * unchanged.
 */
#pragma once

#include <QString>

/** One dimension (an entity's attribute value) of a task or of a notification. */
struct DimensionItem
{
    /* Becomes dbId in the stored row, so it has to survive any editing of the item between loading
       and saving. */
    int id = 0;
    int entityId = 0;
    QString entityName;
    QString type;
    int entityValueId = 0;
    QString entityValueName;
    int valueAttributeId = 0;

    DimensionItem() = default;
    /* The argument order differs from DimensionDbItem's, which takes an owner id in second place. */
    DimensionItem(int id, int entityId, const QString &entityName, const QString &type,
                  int entityValueId, const QString &entityValueName, int valueAttributeId)
        : id(id), entityId(entityId), entityName(entityName), type(type),
          entityValueId(entityValueId), entityValueName(entityValueName),
          valueAttributeId(valueAttributeId)
    {
    }

    /* Compares every field, the id included, so equal content under two ids is unequal. */
    bool operator==(const DimensionItem &other) const
    {
        return id == other.id && entityId == other.entityId && entityName == other.entityName
            && type == other.type && entityValueId == other.entityValueId
            && entityValueName == other.entityValueName
            && valueAttributeId == other.valueAttributeId;
    }
    bool operator!=(const DimensionItem &other) const { return !(*this == other); }
};
