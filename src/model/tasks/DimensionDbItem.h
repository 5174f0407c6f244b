#pragma once

#include "model/tasks/DimensionItem.h"

#include <QList>
#include <QString>

/** One stored dimension of a task or of a notification; the owner is the task or notification id. */
struct DimensionDbItem
{
    int dbId = 0;
    int ownerId = 0;
    int entityId = 0;
    QString entityName;
    QString type;
    int entityValueId = 0;
    QString entityValueName;
    int valueAttributeId = 0;

    DimensionDbItem() = default;
    DimensionDbItem(int dbId, int ownerId, int entityId, const QString &entityName, const QString &type,
                    int entityValueId, const QString &entityValueName, int valueAttributeId)
        : dbId(dbId)
        , ownerId(ownerId)
        , entityId(entityId)
        , entityName(entityName)
        , type(type)
        , entityValueId(entityValueId)
        , entityValueName(entityValueName)
        , valueAttributeId(valueAttributeId)
    {
    }

    bool operator==(const DimensionDbItem &other) const
    {
        return dbId == other.dbId && ownerId == other.ownerId && entityId == other.entityId
            && entityName == other.entityName && type == other.type && entityValueId == other.entityValueId
            && entityValueName == other.entityValueName && valueAttributeId == other.valueAttributeId;
    }
    bool operator!=(const DimensionDbItem &other) const { return !(*this == other); }
};

/** The dimensions as rows of one owner, in order; each dimension's id becomes the row's dbId. */
QList<DimensionDbItem> toDimensionDbItems(const QList<DimensionItem> &dimensions, int ownerId);
DimensionItem toDimensionItem(const DimensionDbItem &row);
