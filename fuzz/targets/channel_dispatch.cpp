// Texts received over the conference data channel, dispatched by the program's own message layer:
// the type dispatch, participant messages, leave, the execution state and answers a peer applies to
// the execution open in the conference.

#define TELVARION_FUZZ_NEEDS_ROOT
#include "FuzzTarget.h"

#include "app/CompositionRoot.h"
#include "interactors/conference/DataChannelMessageParser.h"
#include "interactors/conference/VKSInteractor.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/facade/LocalStorage.h"

namespace {

constexpr int executionId = 5;

/** Execution 5 open in the conference, its header stored, with answer rows a peer's answers name by their uuids "a-1" .. "a-3". */
DataChannelMessageParser &openConference()
{
    static DataChannelMessageParser *parser = nullptr;
    if (parser)
        return *parser;
    CompositionRoot &root = fuzzRoot();
    // The answer rows belong to the execution's header row.
    ExecutionData execution;
    execution.id = executionId;
    execution.sId = QStringLiteral("s-5");
    TELVARION_FUZZ_REQUIRE_WRITTEN(ExecutionDao().saveExecution(execution, true));
    QList<AnsweredComponentData> rows;
    const int kinds[] = {ComponentType::ListSingleChoice, ComponentType::ListMultipleChoice, ComponentType::InputString};
    for (int index = 0; index < 3; ++index) {
        AnsweredComponentData row;
        row.id = 30 + index;
        row.chainId = 1;
        row.questionId = 101;
        row.executionId = executionId;
        row.isVisible = true;
        row.componentType = ComponentType(kinds[index]);
        row.listAnswer = {1};
        row.sExecutionId = QStringLiteral("s-5");
        row.uuid = QStringLiteral("a-%1").arg(index + 1);
        rows.append(row);
    }
    TELVARION_FUZZ_REQUIRE_WRITTEN(root.localStorage()->saveAnsweredComponents(rows));
    parser = root.vksInteractor()->parser();
    return *parser;
}

} // namespace

TELVARION_FUZZ_TARGET(channel_dispatch)
{
    DataChannelMessageParser &parser = openConference();
    // Each input is a conference of its own: no answer stamp of an earlier input holds this one back.
    parser.startConference();
    fuzzRoot().vksInteractor()->setExecutionState(ExecutionStateMessage(
        QStringLiteral("change-execution-state"), ExecutionState(true, executionId, {}, QStringLiteral("s-5"))));
    parser.dispatch(input.toStdString());
    fuzzProcessEvents();
}
