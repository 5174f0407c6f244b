#pragma once

#include "api/dimensions/DimensionFilter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

/** One page of a server-side collection of dimension values, optionally searched and filtered. */
struct DimensionsRequest
{
    QString collectionName;
    QString search;
    int page = 0;
    QList<DimensionFilter> filters;
    QStringList fields;

    DimensionsRequest() = default;
    /** Without filters; the caller appends them. */
    DimensionsRequest(const QString &collectionName, const QString &search, int page,
                      const QStringList &fields)
        : collectionName(collectionName), search(search), page(page), fields(fields)
    {
    }

    /** The URL query; every item is present, an empty search text too. */
    QVariantMap toVariantMap() const;
    /** The body: {"filters": [...], "fields": [...]}, both always present. */
    QVariantMap filtersToVariantMap() const;
};
