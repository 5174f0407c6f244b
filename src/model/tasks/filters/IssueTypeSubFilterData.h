#pragma once

#include <QJsonObject>
#include <QSet>

/** One filter of an issue type with the values that issue type leaves out. */
struct IssueTypeSubFilterData
{
    int id = 0;
    QSet<int> excludeValues; // a value that is not a whole number counts as 0

    static IssueTypeSubFilterData fromJson(const QJsonObject &json);
};
