#pragma once

#include "api/activities/ServerActivityData.h"

#include <QJsonObject>
#include <QList>

/** One page of the activity list; it carries its own totals, not the common paging block. */
struct ServerActivityPageData
{
    int totalPages = 0;
    QList<ServerActivityData> content;
    int totalElements = 0;

    ServerActivityPageData() = default;
    ServerActivityPageData(int totalPages, const QList<ServerActivityData> &content, int totalElements)
        : totalPages(totalPages), content(content), totalElements(totalElements)
    {
    }

    /** Every activity takes the activity type id of the request. */
    static ServerActivityPageData fromJson(const QJsonObject &json, int activityTypeId);

    bool operator==(const ServerActivityPageData &other) const
    {
        return totalPages == other.totalPages && content == other.content && totalElements == other.totalElements;
    }
    bool operator!=(const ServerActivityPageData &other) const { return !(*this == other); }
};
