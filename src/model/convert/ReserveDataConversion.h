#pragma once

#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "model/content/ReserveData.h"
#include "model/params/ServerListParamsData.h"
#include "model/reply/ServerReserveData.h"

#include <QList>

/**
 * Flattens an execution reply into the rows that execution storage saves, each stamped with the
 * execution's id. Never fails: a lookup that finds nothing adds no row.
 */
ReserveData makeReserveData(const ServerReserveData &reply);

/**
 * Adds the entity of one list selection and the chosen values, in the order of the selection's ids.
 * A selection of an entity the reply lacks adds nothing.
 */
void appendListSelection(QList<EntityValueData> &entityValues, QList<EntityData> &entities,
                         const ServerReserveData &reply, const ServerListParamsData &selection, int componentId,
                         int executionId);
