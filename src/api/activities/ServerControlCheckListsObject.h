/*
 * Groups check lists under the object and the subject they were drawn up for. An activity card
 * holds a list of such groups, each parsed by fromJson.
 */
#pragma once

#include "api/activities/ServerCheckListObjectData.h"
#include "api/activities/ServerCheckListSubjectData.h"
#include "model/reply/vask/ServerVaskReserveData.h"

#include <QJsonObject>
#include <QList>

/** The check lists of one controlled object and subject of an activity card. */
struct ServerControlCheckListsObject
{
    /* Not optional itself: when the reply has no "object", this is still a record, and only its
       absent members show it. The same holds for `subject`. */
    ServerCheckListObjectData object;
    ServerCheckListSubjectData subject;
    QList<ServerVaskReserveData> checkLists;

    ServerControlCheckListsObject() = default;
    ServerControlCheckListsObject(const ServerCheckListObjectData &object, const ServerCheckListSubjectData &subject,
                                  const QList<ServerVaskReserveData> &checkLists)
        : object(object), subject(subject), checkLists(checkLists)
    {
    }

    static ServerControlCheckListsObject fromJson(const QJsonObject &json);

    bool operator==(const ServerControlCheckListsObject &other) const
    {
        /* Absent and empty texts count as different here, because the optionals inside object and
           subject compare that way. */
        return object == other.object && subject == other.subject && checkLists == other.checkLists;
    }
    bool operator!=(const ServerControlCheckListsObject &other) const { return !(*this == other); }
};
