#pragma once

#include "model/tasks/TaskItem.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/UnsentExecutions.h"

#include <QList>
#include <QString>

/**
 * The one way through which a task or an execution leaves the phone, an execution is moved among the
 * executed, and the server is told that an execution or an event is complete: each asks here whether the
 * executions concerned hold work the server has not taken (`UnsentExecutions`), and what holds it stays.
 * Where that cannot be read, everything counts as unsent. Reads the default connection.
 */
class UnsentWorkGate
{
public:
    /** The tasks that may be removed; those whose execution holds unsent work go to kept, in order. */
    static QList<TaskItem> removable(const QList<TaskItem> &tasks, QList<TaskItem> *kept = nullptr);

    /** Whether the execution may be removed, completed or moved among the executed: it holds no unsent work. */
    static bool mayClose(int executionId);

    /**
     * Whether what the server gives of the execution replaces what the phone stored: it holds no unsent work. Where
     * it holds some, the phone's rows stay.
     */
    static bool takesServerCopy(int executionId);

    /** Of the executions (each once), those that hold unsent work; every one when that cannot be read. */
    static QList<int> holdingUnsent(const QList<int> &executionIds);

    /** What the open database holds unsent, asked before all of an account's data leaves the phone. */
    static UnsentWork beforeAccountLeaves();

    /** How the texts below name a task: its name and number, or its number alone. */
    static QString taskName(const TaskItem &task);

    /**
     * Told when a refresh keeps a task the server no longer lists because its answers are on the phone only: one
     * line per task, by its name.
     */
    static QString unlistedWithUnsentText(const QList<TaskItem> &tasks);
    /** One line of the completions' refusals: the step (or check list) by its name, and where its work waits. */
    static QString stepWaitingLine(const TaskItem &step);
    /** Told when an event is not completed because steps of it hold work not yet sent: one line each after it. */
    static QString eventWithUnsentStepsText(const QStringList &waitingLines);
    /**
     * Told when an activity is not completed because steps of its events or its card's control check lists hold
     * work not yet sent: one line each after it.
     */
    static QString activityWithUnsentStepsText(const QStringList &waitingLines);
    /** Told when a task is not given back because its answers are on the phone only, and where they wait. */
    static QString rejectionWithUnsentText(const UnsentExecutions::WaitingWork &waiting);
    /**
     * Told once when the server's answers of a task changed while the phone holds answers of it not yet sent: the
     * phone's stay, and where they wait.
     */
    static QString serverHoldsOtherAnswersText(const TaskItem &task, const UnsentExecutions::WaitingWork &waiting);
    /** Told when the card's removal keeps a task because its answers are on the phone only, and where they wait. */
    static QString removalWithUnsentText(const UnsentExecutions::WaitingWork &waiting);
};
