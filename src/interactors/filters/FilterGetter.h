#pragma once

#include "network/filters/OutgoingFilter.h"

#include <memory>

struct FiltersItem;

/** Recognises one kind of filter in the server's filter set and turns it into one outgoing filter. */
class FilterGetter
{
public:
    virtual ~FilterGetter() = default;

    /** Called only when canMakeFilter holds for the same set. */
    virtual std::unique_ptr<OutgoingFilter> makeFilter(const FiltersItem &filters) const = 0;
    virtual bool canMakeFilter(const FiltersItem &filters) const = 0;
};
