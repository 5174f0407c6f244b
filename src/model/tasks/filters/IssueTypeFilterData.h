#pragma once

#include "model/tasks/filters/IssueTypeFilterItem.h"
#include "model/tasks/filters/IssueTypeSubFilterData.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

/** An issue type of the filters reply with its filters. */
struct IssueTypeFilterData
{
    int id = 0;
    QString name;
    int position = 0;
    QVector<IssueTypeSubFilterData> filters;

    static IssueTypeFilterData fromJson(const QJsonObject &json);

    IssueTypeFilterItem toIssueTypeFilterItem() const { return IssueTypeFilterItem(id, name); }
};
