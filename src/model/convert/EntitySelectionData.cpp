#include "model/convert/EntitySelectionData.h"

#include <algorithm>

EntitySelectionData EntitySelectionData::find(const QList<ServerEntityData> &entities,
                                              const ServerListParamsData &selection)
{
    EntitySelectionData result;
    const auto entity = std::find_if(entities.cbegin(), entities.cend(),
                                     [&](const ServerEntityData &e) { return e.id == selection.entityId; });
    if (entity == entities.cend())
        return result;

    result.found = true;
    result.entityId = selection.entityId;
    result.entityName = entity->entityName;
    for (const QVariant &valueId : selection.entityIds) {
        // QVariant's own equality: the number 5 sent as 5.0 or as the text "5" finds the value 5.
        const auto value = std::find_if(entity->values.cbegin(), entity->values.cend(),
                                        [&](const ServerEntityValueData &v) { return v.id == valueId; });
        if (value != entity->values.cend())
            result.values.append(*value);
    }
    return result;
}
