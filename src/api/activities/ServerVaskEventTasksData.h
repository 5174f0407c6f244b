/*
 * Groups the execution replies of one event by kind, next to the identifiers that place the event
 * in its appeal. fromJson() fills the whole record at once through the full constructor, and
 * equality covers each field.
 */
#pragma once

#include "model/reply/vask/ServerVaskReserveData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** The steps of one activity event, in four lists of execution replies. */
struct ServerVaskEventTasksData
{
    QString appealId;
    QString subserviceId;
    /* Empty when the key is missing or its value is not a string, so it cannot show which of these
       happened. */
    QString activeTaskId;
    QString subserviceGuid;
    /* The default matches the reader's fallback, so a default record and one read from an empty
       object agree here. */
    bool autocomplete = false;
    /* All four lists hold the same element type; only the field an entry sits in tells its kind. */
    QList<ServerVaskReserveData> documents;
    QList<ServerVaskReserveData> entities;
    QList<ServerVaskReserveData> xsdTabs;
    QList<ServerVaskReserveData> checkLists;

    ServerVaskEventTasksData() = default;
    /* The ids come in field order, with the task id between the two subservice ones. */
    ServerVaskEventTasksData(const QString &appealId, const QString &subserviceId, const QString &activeTaskId,
                             const QString &subserviceGuid, bool autocomplete,
                             const QList<ServerVaskReserveData> &documents,
                             const QList<ServerVaskReserveData> &entities,
                             const QList<ServerVaskReserveData> &xsdTabs,
                             const QList<ServerVaskReserveData> &checkLists)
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

    /** The lists sit under "vask_documents", "vask_entities", "vask_xsdTabs" and "vask_checkLists", exactly. */
    static ServerVaskEventTasksData fromJson(const QJsonObject &json);

    /* Lists compare element by element in order, so reordered replies count as a change. */
    bool operator==(const ServerVaskEventTasksData &other) const
    {
        return appealId == other.appealId && subserviceId == other.subserviceId
            && activeTaskId == other.activeTaskId && subserviceGuid == other.subserviceGuid
            && autocomplete == other.autocomplete && documents == other.documents && entities == other.entities
            && xsdTabs == other.xsdTabs && checkLists == other.checkLists;
    }
    bool operator!=(const ServerVaskEventTasksData &other) const { return !(*this == other); }
};
