#pragma once

#include <boost/optional.hpp>

#include <QSet>
#include <QString>

#include <functional>

/**
 * Whether an execution holds work the server has not taken, for every kind of execution and answer: it
 * is marked ready, holds a file not uploaded, or was written to (answers, points, files, chains, clears,
 * signings) since the revision the server holds, the one it gave or the one an accepted reply
 * acknowledged. The list a task is shown in never decides it. Reads and writes the default connection.
 */
class UnsentExecutions
{
public:
    /** How many executions hold unsent work; none when the tables cannot be read. */
    static boost::optional<int> count();

    /** The executions that hold unsent work; none when the tables cannot be read. */
    static boost::optional<QSet<int>> executionIds();

    /** Whether the execution holds unsent work; true when that cannot be read, so that nothing is lost. */
    static bool holdsUnsent(int executionId);

    /** Whether everything written to the execution is what the server holds; false when unreadable. */
    static bool isTaken(int executionId);

    /** An accepted reply acknowledged the execution as it was at the revision. */
    [[nodiscard]] static bool recordAccepted(int executionId, qint64 revision);

    /**
     * Rows were just written that derive from what the server gave (a build on opening, its files): the
     * execution stays taken when it was taken before them. Nothing is done when wasTaken is false.
     */
    [[nodiscard]] static bool keepTaken(int executionId, bool wasTaken);

    /**
     * Runs writes that derive from what is stored and not from the inspector (a build on opening, the
     * results of conditions, a replay of stored answers): the execution stays taken when it was taken
     * before them. Returns what write returns.
     */
    static bool writeDerived(int executionId, const std::function<bool()> &write);

    /** What the inspector is told when the server closed a task whose answers are on the phone only. */
    static QString closedWithUnsentText();
};
