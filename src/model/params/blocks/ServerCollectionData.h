#pragma once

#include "model/params/blocks/CollectionFilter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

/** Which server collection an external-choice component offers: its name, fields and filters. */
struct ServerCollectionData
{
    QList<CollectionFilter> filters;
    QStringList fields;
    QString name;

    ServerCollectionData() = default;
    ServerCollectionData(const QList<CollectionFilter> &filters, const QStringList &fields,
                         const QString &name);

    static ServerCollectionData fromJson(const QJsonObject &json);
    /** Writes all three keys, also when empty; fromJson reads the result back unchanged. */
    QJsonObject toJson() const;

    bool operator==(const ServerCollectionData &other) const;
    bool operator!=(const ServerCollectionData &other) const { return !(*this == other); }
};

/** Reads a "filters" array; an element that is not an object gives an empty filter, never a gap. */
QList<CollectionFilter> collectionFiltersFromJson(const QJsonArray &array);
