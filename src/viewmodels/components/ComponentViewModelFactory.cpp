/*
 * Keeps a hash from answer type id to maker function and builds a view model by looking up the id
 * of the item's answer.
 */
#include "ComponentViewModelFactory.h"

#include "viewmodels/components/BaseComponentViewModel.h"

ComponentViewModelFactory::ComponentViewModelFactory(const ComponentViewModelServices &services)
    : m_services(services)
{
}

void ComponentViewModelFactory::setMaker(int typeId, const Maker &maker)
{
    m_makers.insert(typeId, maker);
}

bool ComponentViewModelFactory::hasMaker(int typeId) const
{
    return m_makers.contains(typeId);
}

BaseComponentViewModel *ComponentViewModelFactory::create(const ComponentItem &item, const QuestionPath &path) const
{
    if (!item.answer)
        return nullptr;
    const auto maker = m_makers.constFind(item.answer->typeId());
    // An empty std::function can be stored too; calling it would throw, so it counts as no maker.
    if (maker == m_makers.constEnd() || !*maker)
        return nullptr;
    return (*maker)(item, path, m_services);
}
