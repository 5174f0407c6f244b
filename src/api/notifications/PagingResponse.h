#pragma once

#include <QJsonObject>

/** The paging block at the top level of a paged reply; pages count from 0. */
struct PagingResponse
{
    int totalElements = 0;
    int totalPages = 0;
    int page = 0;

    PagingResponse() = default;
    PagingResponse(int totalElements, int totalPages, int page)
        : totalElements(totalElements), totalPages(totalPages), page(page)
    {
    }

    /** Each key only from a whole JSON number; anything else gives 0. */
    static PagingResponse fromJson(const QJsonObject &json);

    bool operator==(const PagingResponse &other) const
    {
        return totalElements == other.totalElements && totalPages == other.totalPages
            && page == other.page;
    }
    bool operator!=(const PagingResponse &other) const { return !(*this == other); }
};
