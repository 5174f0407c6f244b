#pragma once

#include "model/content/entities/EntityData.h"

#include <QString>

/** An entity of a submission of the activity platform, with the submission's server id. */
struct VaskEntityData : EntityData
{
    QString sExecutionId;

    VaskEntityData() = default;
    VaskEntityData(const EntityData &entity, const QString &sExecutionId)
        : EntityData(entity)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const VaskEntityData &other) const
    {
        return EntityData::operator==(other) && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const VaskEntityData &other) const { return !(*this == other); }
};
