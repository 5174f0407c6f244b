#pragma once

#include "model/content/ReserveData.h"

/** An execution's content of one stage and nothing else yet: the benchmarks add their chains to it. */
inline ReserveData oneStageReserve(int executionId)
{
    ReserveData reserve;
    ExecutionData execution;
    execution.id = executionId;
    execution.stageId = 1;
    execution.firstChainId = 1;
    execution.status = QStringLiteral("new");
    reserve.execution = execution;
    reserve.stages = {StageData(1, QStringLiteral("stage"), 0, QString(), QString(), boost::none, QString())};
    return reserve;
}
