#pragma once

#include "interactors/filters/FilterGetter.h"

/** The stage-type list filter, asking for both surveys and tasks. */
class TaskAndTestFilters : public FilterGetter
{
public:
    std::unique_ptr<OutgoingFilter> makeFilter(const FiltersItem &filters) const override;
    bool canMakeFilter(const FiltersItem &filters) const override;
};
