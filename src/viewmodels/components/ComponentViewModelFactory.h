#pragma once

#include "business/task_progress/graph/QuestionPath.h"
#include "engine/answers/ComponentItem.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QHash>

#include <functional>

class BaseComponentViewModel;

/**
 * Builds the view model of a component by the type id of its answer. Each kind adds its own maker;
 * a kind without one gets no view model.
 */
class ComponentViewModelFactory
{
public:
    /** A new view model without parent, built from the record, its question path and the services. */
    using Maker = std::function<BaseComponentViewModel *(const ComponentItem &item, const QuestionPath &path,
                                                         const ComponentViewModelServices &services)>;

    explicit ComponentViewModelFactory(const ComponentViewModelServices &services);

    /** Replaces the maker of the type id, if any. */
    void setMaker(int typeId, const Maker &maker);
    bool hasMaker(int typeId) const;
    /** Null for an item without an answer or of a kind without maker. */
    BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path) const;

    const ComponentViewModelServices &services() const { return m_services; }

private:
    ComponentViewModelServices m_services;
    QHash<int, Maker> m_makers;
};
