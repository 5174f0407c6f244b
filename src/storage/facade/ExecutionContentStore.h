#pragma once

#include "api/activities/ServerControlCheckListsObject.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "model/content/ReserveData.h"
#include "model/content/VaskReserveData.h"
#include "storage/facade/ServerCopy.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

class DatabaseManager;
class ExecutionDao;
class StateDataRepository;
class TaskDao;

/**
 * The content tables of an execution, written and read whole, and the content and task rows of
 * activity executions. The content's states go to the state repository with it.
 */
class ExecutionContentStore
{
public:
    ExecutionContentStore(DatabaseManager *database, StateDataRepository *stateDataRepository);

    /**
     * Writes every table of the content in one transaction: all of it, or (false, with a warning)
     * nothing. Writes nothing, with a warning, when the content has no execution header. Where the execution
     * holds nothing unsent, the server's answers replace the phone's in the same transaction; copy tells which.
     * replaceUnsent: they replace them whatever the phone holds (the caller keeps apart what it writes again).
     * listedWhenAsked: the completion the phone knew the server listed when it asked for the content
     * (UnsentExecutions::listedCompletion then); none where it was not asked for now, and the rows' is read.
     */
    [[nodiscard]] bool saveReserveData(const ReserveData &reserve, ServerCopy *copy = nullptr,
                                       bool replaceUnsent = false,
                                       const boost::optional<qint64> &listedWhenAsked = boost::none);
    ReserveData loadReserveData(int executionId);
    /**
     * Stamps the time also when the flag is cleared; a mark already set keeps its time. Nothing (false)
     * without a header row.
     */
    [[nodiscard]] bool setExecutionReadyToSend(int executionId, bool ready);
    /** What ExecutionHeaderTable::executionRevision promises. */
    boost::optional<qint64> executionRevision(int executionId) const;

    /** The stored content of an activity execution, completed with the fields of its cached task. */
    VaskReserveData getVaskReserveData(int executionId, const QString &sExecutionId, int standardEntityId) const;
    /**
     * The local id of an activity execution: its stored header's, else its cached task's, else the
     * next free number. Allocates nothing.
     */
    int localExecutionId(const QString &sExecutionId, int standardEntityId) const;
    /**
     * Each list's records' content in order, each record one unit, then (after pending events ran)
     * each one's states; false when any of it was not stored.
     */
    [[nodiscard]] bool saveVaskContents(const QList<QList<VaskReserveData>> &lists);
    /**
     * The active task's autocomplete flag, then one task row per execution reply of the four lists;
     * false when any was not stored.
     */
    [[nodiscard]] bool saveEventTaskRows(const ServerVaskEventTasksData &event);
    /** One task row per check list of every activity. */
    [[nodiscard]] bool saveActivityTaskRows(const QList<ServerControlCheckListsObject> &activities);

private:
    ExecutionDao *executionDao() const;
    TaskDao *taskDao() const;

    DatabaseManager *m_database;
    StateDataRepository *m_stateDataRepository;
};
