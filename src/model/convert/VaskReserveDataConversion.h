#pragma once

#include "model/content/entities/VaskEntityData.h"
#include "model/content/entities/VaskEntityValueData.h"
#include "model/content/VaskReserveData.h"
#include "model/params/ServerListParamsData.h"
#include "model/reply/vask/ServerVaskReserveData.h"

#include <QList>
#include <QString>

/**
 * Flattens a notice submission's reply into the rows that execution storage saves, stamped with the
 * given local execution id and with the header's text id as the server execution id.
 */
VaskReserveData makeVaskReserveData(const ServerVaskReserveData &reply, int executionId);

/** The same for a check list of an activity event, whose server execution id is the reply's "guid". */
VaskReserveData makeVaskReserveDataByGuid(const ServerVaskReserveData &reply, int executionId);

/**
 * Adds the entity of one list selection and the chosen values with their codes, values and complex
 * values. A value is preselected when it is the only one the selection found.
 */
void appendVaskListSelection(QList<VaskEntityValueData> &entityValues, QList<VaskEntityData> &entities,
                             const ServerVaskReserveData &reply, const ServerListParamsData &selection,
                             int componentId, int executionId, const QString &serverId);
