#pragma once

#include "../storage/ExecutionFixture.h"

// The execution 5 that the execution screen's operations open: one check list, one produced chain.
namespace ProgressContentFixture {

inline ComponentData component(int id, int questionId, ComponentType::Kind kind, int position, bool required = false,
                               int chainId = 1)
{
    ComponentData component = ExecutionFixture::component(id, kind, chainId, questionId, position);
    component.isRequired = required;
    return component;
}

/**
 * Chain 1 with questions 10 and 11 holding the components given, chain 7 (what chain managers produce)
 * with question 70 and its text 700. Every chain manager produces chain 7.
 */
inline ReserveData content(const QList<ComponentData> &components)
{
    ReserveData reserve;
    reserve.execution = ExecutionFixture::header();
    reserve.chains = {ExecutionFixture::chain(1), ExecutionFixture::chain(7)};
    reserve.questions = {ExecutionFixture::question(10, 1), ExecutionFixture::question(11, 1),
                         ExecutionFixture::question(70, 7)};
    reserve.components = components;
    reserve.components.append(component(700, 70, ComponentType::InputString, 0, false, 7));
    for (const ComponentData &component : reserve.components) {
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = component.id;
        if (component.componentType.value() == ComponentType::ChainManager)
            params.producedChainId = 7;
        reserve.componentParams.append(params);
    }
    return reserve;
}

} // namespace ProgressContentFixture
