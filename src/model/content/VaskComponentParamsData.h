#pragma once

#include "model/content/ComponentParamsData.h"

#include <QString>

/** The parameters of a component of a submission of the activity platform, with its three server ids. */
struct VaskComponentParamsData : ComponentParamsData
{
    QString sExecutionId;
    QString sActorId;
    QString sProjectId;

    VaskComponentParamsData() = default;
    VaskComponentParamsData(const ComponentParamsData &params, const QString &sExecutionId,
                            const QString &sActorId, const QString &sProjectId)
        : ComponentParamsData(params)
        , sExecutionId(sExecutionId)
        , sActorId(sActorId)
        , sProjectId(sProjectId)
    {
    }

    /** As for ordinary parameters, and the submission's server ids must agree too. */
    bool belongsTo(const ComponentData &component) const;
    bool belongsTo(const SelectedComponentData &component) const;

    bool operator==(const VaskComponentParamsData &other) const
    {
        return ComponentParamsData::operator==(other) && sExecutionId == other.sExecutionId
            && sActorId == other.sActorId && sProjectId == other.sProjectId;
    }
    bool operator!=(const VaskComponentParamsData &other) const { return !(*this == other); }
};
