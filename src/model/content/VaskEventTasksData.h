#pragma once

#include "model/content/VaskReserveData.h"

#include <QList>
#include <QString>

/** The steps of one activity event, kept apart by kind: documents, entities, form tabs and check lists. */
struct VaskEventTasksData
{
    QString appealId;
    QString subserviceId;
    QString activeTaskId;
    QString subserviceGuid;
    bool autocomplete = false;
    QList<VaskReserveData> documents;
    QList<VaskReserveData> entities;
    QList<VaskReserveData> xsdTabs;
    QList<VaskReserveData> checkLists;
    /**
     * What the inspector is told of steps the server no longer lists but the event keeps, because they hold
     * work not yet sent; empty when there is nothing new to tell. Not part of what the event is.
     */
    QString keptUnlistedText;

    VaskEventTasksData() = default;
    VaskEventTasksData(const QString &appealId, const QString &subserviceId, const QString &activeTaskId,
                       const QString &subserviceGuid, bool autocomplete, const QList<VaskReserveData> &documents,
                       const QList<VaskReserveData> &entities, const QList<VaskReserveData> &xsdTabs,
                       const QList<VaskReserveData> &checkLists)
        : appealId(appealId)
        , subserviceId(subserviceId)
        , activeTaskId(activeTaskId)
        , subserviceGuid(subserviceGuid)
        , autocomplete(autocomplete)
        , documents(documents)
        , entities(entities)
        , xsdTabs(xsdTabs)
        , checkLists(checkLists)
    {
    }

    bool operator==(const VaskEventTasksData &other) const
    {
        return appealId == other.appealId && subserviceId == other.subserviceId
            && activeTaskId == other.activeTaskId && subserviceGuid == other.subserviceGuid
            && autocomplete == other.autocomplete && documents == other.documents && entities == other.entities
            && xsdTabs == other.xsdTabs && checkLists == other.checkLists;
    }
    bool operator!=(const VaskEventTasksData &other) const { return !(*this == other); }
};
