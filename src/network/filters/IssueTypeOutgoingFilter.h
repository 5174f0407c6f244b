#pragma once

#include "network/filters/OutgoingFilter.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

/**
 * One issue-type entry of the request body. Its filters are held as base objects, so a list or
 * distance filter put here is sent with the four common keys only.
 */
struct IssueTypeOutgoingFilter
{
    int id = 0;
    QString name;
    QVector<OutgoingFilter> filters;

    QVariantMap toVariantMap() const;
};
