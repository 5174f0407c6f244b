/*
 * Maps dimensions to database rows and back. The owner id is added on the way in and dropped on
 * the way out, so a caller that needs it must keep it separately.
 */
#include "DimensionDbItem.h"

// With ownerId 42, a dimension with id 7 becomes a row with dbId 7 and ownerId 42. An empty list
// gives no rows.
QList<DimensionDbItem> toDimensionDbItems(const QList<DimensionItem> &dimensions, int ownerId)
{
    QList<DimensionDbItem> rows;
    rows.reserve(dimensions.size());
    for (const DimensionItem &dimension : dimensions) {
        rows.append(DimensionDbItem(dimension.id, ownerId, dimension.entityId, dimension.entityName, dimension.type,
                                    dimension.entityValueId, dimension.entityValueName, dimension.valueAttributeId));
    }
    return rows;
}

// Restores the dimension's id from dbId, so a round trip gives an equal item.
DimensionItem toDimensionItem(const DimensionDbItem &row)
{
    return DimensionItem(row.dbId, row.entityId, row.entityName, row.type, row.entityValueId, row.entityValueName,
                         row.valueAttributeId);
}
