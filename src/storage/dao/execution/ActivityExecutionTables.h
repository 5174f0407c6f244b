#pragma once

#include "model/content/VaskEventTasksData.h"
#include "model/params/ServerVariableData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/**
 * The variables of an activity execution and the ids of the executions that are the steps of an event.
 */
class ActivityExecutionTables
{
public:
    /** table is "processvariablesdata" or "transfervariablesdata"; any other name writes nothing. */
    [[nodiscard]] bool saveVariables(int executionId, const QString &sExecutionId, const QList<ServerVariableData> &variables,
                       const QString &table, bool replace);
    [[nodiscard]] bool saveProcessVariables(int executionId, const QString &sExecutionId,
                              const QList<ServerVariableData> &variables, bool replace);
    [[nodiscard]] bool saveTransferVariables(int executionId, const QString &sExecutionId,
                               const QList<ServerVariableData> &variables, bool replace);
    /**
     * Which local executions (with their server ids) are the steps of one event, list by list: they replace those
     * stored for the event before, whatever execution id it was listed under then. eventExecutionId is the one
     * it is listed under now, kept beside them. A step stored before and not given stays the event's, marked as
     * no longer listed.
     */
    [[nodiscard]] bool saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                const VaskEventTasksData &event);
    /**
     * Appends to the four lists of event one record per step stored for the event, holding only its three ids,
     * whatever execution id the event was listed under when they were stored; each step once. Steps the server no
     * longer lists, and those that only an older release's earlier listing of the event names (a set it left under
     * another execution id), come last, and their local executions go to earlier when given.
     */
    void loadVaskReserveDataIds(const QString &eventId, VaskEventTasksData &event, QList<int> *earlier = nullptr) const;
    /**
     * The local executions of the stored steps of every event of the activity: those stored under the appeal
     * and those of the events named (the page's list), and of the card's control check lists stored for the
     * appeal. None when that cannot be read.
     */
    boost::optional<QList<int>> activityStepExecutionIds(const QString &appealId, const QStringList &eventIds) const;
    /** table is "processvariablesdata" or "transfervariablesdata"; any other name reads nothing. */
    QList<ServerVariableData> getVariables(int executionId, const QString &sExecutionId, const QString &table) const;
};
