/*
 * Decides whether parameters belong to a component: the base rule must hold and sExecutionId must
 * match; sActorId and sProjectId are not looked at.
 */
#include "model/content/VaskComponentParamsData.h"

#include "model/content/SelectedComponentData.h"
#include "model/structure/ComponentData.h"

bool VaskComponentParamsData::belongsTo(const ComponentData &component) const
{
    return ComponentParamsData::belongsTo(component) && sExecutionId == component.sExecutionId;
}

bool VaskComponentParamsData::belongsTo(const SelectedComponentData &component) const
{
    return ComponentParamsData::belongsTo(component) && sExecutionId == component.sExecutionId;
}
