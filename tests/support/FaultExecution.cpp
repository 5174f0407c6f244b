/*
 * Builds test data for one execution in two matching forms: the content with its stage, chain,
 * question and components, and the answered rows for the same things. Both take their ids from the
 * same constants and derive each component from its index alone, so calls with the same count
 * describe the same components.
 */
#include "FaultExecution.h"

namespace FaultExecution {

ReserveData content(int components)
{
    ReserveData reserve;
    ExecutionData execution;
    execution.id = executionId;
    // The same 1 is given to the only stage below; change them together.
    execution.stageId = 1;
    execution.firstChainId = chainId;
    execution.status = QStringLiteral("new");
    reserve.execution = execution;
    reserve.stages = {StageData(1, QStringLiteral("stage"), 0, QString(), QString(), boost::none, QString())};
    reserve.chains = {ChainData(chainId, QStringLiteral("chain"), 1, chainId, executionId, QString(), QString(),
                                ShuffleType(), QString())};
    reserve.questions = {QuestionData(questionId, QStringLiteral("question"), QString(), 1, chainId, 1, executionId,
                                      chainId, boost::none, QString())};
    // Index 2 gives the id firstComponentId + 2, position 2 and the text "component 2". A count of
    // zero leaves the question without components.
    for (int index = 0; index < components; ++index) {
        reserve.components.append(ComponentData(firstComponentId + index, componentTypeOf(kindOf(index)), index,
                                                QStringLiteral("component %1").arg(index), false, true, false,
                                                ComponentPermission(), chainId, 1, questionId, executionId, {}, -1,
                                                {}, QString()));
    }
    return reserve;
}

QList<AnsweredComponentData> answeredRows(int components)
{
    QList<AnsweredComponentData> rows;
    for (int index = 0; index < components; ++index) {
        AnsweredComponentData row;
        // Id, type and position follow the same formulas as in content(); a change to one loop
        // must be made in the other.
        row.id = firstComponentId + index;
        row.chainId = chainId;
        row.questionId = questionId;
        row.executionId = executionId;
        row.componentType = componentTypeOf(kindOf(index));
        row.position = index;
        row.isVisible = true;
        // Built from the id, not the index, so it differs for each row and is the same on every
        // call.
        row.uuid = QStringLiteral("uuid-%1").arg(row.id);
        rows.append(row);
    }
    return rows;
}

AnsweredChainData answeredChain()
{
    return AnsweredChainData(chainId, 0, 1, executionId, QStringLiteral("chain"), QString(), QString(), 0, QString());
}

AnsweredQuestionData answeredQuestion()
{
    return AnsweredQuestionData(questionId, chainId, 0, executionId, QStringLiteral("question"), QString(), false, 1,
                                QString());
}

} // namespace FaultExecution
