#pragma once

#include "model/structure/StateData.h"

#include <QList>

/** The named states of questions per stage (table "StateData") on the default connection. */
class StateDao
{
public:
    /** Stops at the first failed row; the rows before it stay. */
    [[nodiscard]] bool saveStateData(const QList<StateData> &states, bool replace);
    /** The states of one question and stage whose value is among values; none for an empty list. */
    QList<StateData> getStateData(int questionId, int stageId, const QList<int> &values) const;
};
