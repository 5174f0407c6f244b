#pragma once

#include "model/params/ServerListParamsData.h"
#include "model/reply/ServerEntityData.h"
#include "model/reply/ServerEntityValueData.h"

#include <QList>
#include <QString>

/** The entity a list selection names and the values it chose, as both content conversions look them up. */
struct EntitySelectionData
{
    /** False when the reply lacks the entity: the selection then adds no row at all. */
    bool found = false;
    int entityId = 0;
    QString entityName;
    /** In the order of the selection's ids; ids without a value are skipped. */
    QList<ServerEntityValueData> values;

    static EntitySelectionData find(const QList<ServerEntityData> &entities, const ServerListParamsData &selection);
};
