/*
 * Builds a small, fixed set of execution records in memory, plus a storage facade on a database of
 * its own. twoChains() puts the whole set together from the single-record builders and passes them
 * one execution id, so that header, chains, questions and components stay linked when a test asks
 * for an id other than 5. The builders only return values and store nothing.
 */
#pragma once

#include "model/content/ReserveData.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

// Small execution contents for the facade tests: execution 5, stage 1.
namespace ExecutionFixture {

/** The facade as the composition root builds it, on the test's database. */
struct Facade
{
    // The order of these members matters: they are built from the top down and destroyed from the
    // bottom up, so the database exists before the two objects that are given its address and
    // outlives them both.
    DatabaseManager database;
    StateDataRepository states{&database};
    LocalStorage storage{&database, &states};
};

inline ExecutionData header(int executionId = 5)
{
    ExecutionData execution;
    execution.id = executionId;
    execution.stageId = 1;
    execution.firstChainId = 1;
    execution.status = QStringLiteral("new");
    return execution;
}

inline ChainData chain(int id, int executionId = 5)
{
    return ChainData(id, QStringLiteral("chain %1").arg(id), 1, id, executionId, QString(), QString(), ShuffleType(),
                     QString());
}

inline QuestionData question(int id, int chainId, int executionId = 5)
{
    return QuestionData(id, QStringLiteral("question %1").arg(id), QString(), id, chainId, 1, executionId, chainId,
                        boost::none, QString());
}

// Positions are given per question: in twoChains() components 11 and 12 take 1 and 2 under
// question 101, and component 21 starts again at 1 under question 201.
inline ComponentData component(int id, ComponentType::Kind type, int chainId, int questionId, int position,
                               int executionId = 5)
{
    return ComponentData(id, ComponentType(type), position, QStringLiteral("component %1").arg(id), false, true,
                         false, ComponentPermission(), chainId, 1, questionId, executionId, {55.75, 37.61}, 0, {},
                         QString());
}

/** Two chains of one question each; chain 1 holds components 11 (text) and 12 (number), chain 2 holds 21. */
inline ReserveData twoChains(int executionId = 5)
{
    ReserveData reserve;
    reserve.execution = header(executionId);
    reserve.stages = {StageData(1, QStringLiteral("stage"), 0, QString(), QString(), boost::none, QString())};
    reserve.chains = {chain(1, executionId), chain(2, executionId)};
    reserve.questions = {question(101, 1, executionId), question(201, 2, executionId)};
    reserve.components = {component(11, ComponentType::InputString, 1, 101, 1, executionId),
                          component(12, ComponentType::InputInt, 1, 101, 2, executionId),
                          component(21, ComponentType::InputString, 2, 201, 1, executionId)};
    // Both states carry 101, the id of chain 1's question, and none carries 201.
    reserve.states = {StateData(1, 101, 1, QStringLiteral("done"), QStringLiteral("#00FF00")),
                      StateData(2, 101, 1, QStringLiteral("failed"), QStringLiteral("#FF0000"))};
    return reserve;
}

/** A component's parameters that ask for the documents it holds to be signed. */
inline ComponentParamsData signatureRequired(int componentId, int executionId = 5)
{
    // Only the two ids and the flag are set, so the other parameters keep their defaults.
    ComponentParamsData params;
    params.executionId = executionId;
    params.componentId = componentId;
    params.isSignRequired = true;
    return params;
}

} // namespace ExecutionFixture
