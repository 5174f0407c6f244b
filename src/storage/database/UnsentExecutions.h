#pragma once

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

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
    /** Where an execution's unsent work waits: every page tells it from here. */
    enum class Waiting
    {
        /** Nothing unsent. */
        Nothing,
        /** Marked ready: the queue sends it when the server can be reached. */
        ForNetwork,
        /** Answered, not marked: only the inspector's Send sends it. */
        ForSend,
        /** The server refused it for good; its reason is kept. */
        Refused,
        /**
         * Marked ready, but its sending met a failure of the phone's own (a file gone, nothing to address it by,
         * no task row): nothing goes until the inspector acts. What the inspector was told is kept as the reason.
         */
        ForInspector,
    };

    struct WaitingWork
    {
        Waiting waiting = Waiting::Nothing;
        /** The server's reason of a refusal, or what the inspector must do; empty otherwise. */
        QString reason;
        int status = 0;
    };

    /** How many executions wait in each way. */
    struct WaitingCounts
    {
        int forNetwork = 0;
        int forSend = 0;
        int refused = 0;
        int forInspector = 0;

        int total() const { return forNetwork + forSend + refused + forInspector; }
    };

    /** Where the unsent work of every execution that holds some waits; none when the tables cannot be read. */
    static boost::optional<QHash<int, WaitingWork>> waitingWork();
    /** The executions of waitingWork counted by the way they wait; none when the tables cannot be read. */
    static boost::optional<WaitingCounts> waitingCounts();
    /** Where the execution's unsent work waits; unreadable, it waits for the inspector's Send (promising nothing). */
    static WaitingWork waitingOf(int executionId);

    /** The runs at which the server refuses an execution before the queue gives it up. */
    static constexpr int refusalRuns = 3;

    /**
     * A run of the queue met the server's refusal of the execution: counted, with the reason, across runs, sign-ins
     * and starts. At the refusalRuns-th its ready mark goes in the same write, and it waits as refused. Gives the
     * runs counted now; 0 when nothing could be written (the mark then stays).
     */
    [[nodiscard]] static int recordRefusal(int executionId, const QString &reason, int status);
    /** The inspector sends the execution again: the refusals counted so far, and a hold, are forgotten. */
    [[nodiscard]] static bool forgetRefusals(int executionId);

    /**
     * The execution's sending met a failure only the inspector can mend: it is held at its current revision, with
     * what the inspector is told and the failure's cause, until a write of the inspector's raises the revision or
     * the inspector sends it again. fresh tells whether it was not held so already (and is to be told). Gives
     * whether it was stored.
     */
    [[nodiscard]] static bool recordHeld(int executionId, const QString &reason, const QString &cause, bool *fresh);
    /** The executions held now (at their current revision), with the cause each was held for. */
    static QHash<int, QString> heldExecutions();
    /** The hold of the execution ends: what it waited for came without a write (its task row is back). */
    [[nodiscard]] static bool forgetHeld(int executionId);

    /** How many executions hold unsent work; none when the tables cannot be read. */
    static boost::optional<int> count();

    /** The executions that hold unsent work; none when the tables cannot be read. */
    static boost::optional<QSet<int>> executionIds();

    /** Whether the execution holds unsent work; true when that cannot be read, so that nothing is lost. */
    static bool holdsUnsent(int executionId);

    /** Whether everything written to the execution is what the server holds; false when unreadable. */
    static bool isTaken(int executionId);

    /** What can be said of the server's copy of an execution before rows derived from its content are written. */
    struct Standing
    {
        /** Everything written is what the server holds. */
        bool taken = false;
        /** Nothing was written since an update that could not tell what an older release had sent. */
        bool untold = false;
        /** The execution's revision; none when it has none or it cannot be read. */
        boost::optional<qint64> revision;
        /** Held for the inspector at the revision it has now. */
        bool held = false;
    };

    /** Where the execution stands now; neither taken nor untold when unreadable. */
    static Standing standingOf(int executionId);

    /**
     * The server lists these executions as done: (execution, its task; 0 or less when not given). What an older
     * release left that the update could not tell is acknowledged as an accepted reply would, provided the stored
     * execution is of that task and nothing was written to it since the update. Nothing else is: a ready mark, a
     * file not uploaded and whatever this release wrote stay unsent. Gives whether it was all stored.
     */
    [[nodiscard]] static bool recordListedDone(const QList<QPair<int, int>> &executionTasks);

    /**
     * An accepted reply acknowledged the execution as it was at the revision, whatever was written since: it is what
     * the server holds, newer than anything known of it before, and completed no later than the reply's serverTime,
     * the server's own clock when it answered (the lists name completions in that clock), which becomes what the phone
     * knows the server took from it. Where the reply named no time what the phone knows stays as it was: the phone's
     * clock is not the server's, and the completion the server lists for the send is recorded with recordOwnCompletion
     * once it is asked. The latest try kept of the revision is kept as accepted (at serverTime where named): a
     * completion listed in that second, or the one listed for a reply that named none, is compared with its marks.
     * Earlier tries, and other tries of the revision, are no longer kept.
     */
    [[nodiscard]] static bool recordAccepted(int executionId, qint64 revision,
                                             const boost::optional<qint64> &serverTime = boost::none);

    /**
     * What the phone knows the server took from it of the execution, in the server's clock: the time of its latest
     * accepted send, or the completion the server had listed when the phone took the content; 0 when none is known or
     * it cannot be read. The lists and the task's page, which write the task row, never move it: the server holds
     * newer answers only where it lists a completion later than this.
     */
    static qint64 knownCompletion(int executionId);

    /**
     * The server lists, right after accepting this phone's send whose reply named no time, or where its copy holds the
     * answers of a send whose reply never came, the task completed at the time given: it is this phone's send, no
     * news, and a try accepted without a time is accepted at it. Whether it was stored.
     */
    [[nodiscard]] static bool recordOwnCompletion(int executionId, qint64 listedCompletion);

    /**
     * The completion the phone knows the server lists for the execution's task now: its task rows' latest, or the one
     * a hold for the server's newer copy was made for; 0 when none is known or it cannot be read. Read when the
     * content is asked for, it is what recordTakenContent records once the content came.
     */
    static qint64 listedCompletion(int executionId);

    /**
     * The phone took the server's content of the execution, asked for when the server was known to list the task
     * completed at listedWhenAsked (listedCompletion then): that completion is no news about it. A list that landed
     * while the content came is not: what it names may be a send the content does not hold. Part of the caller's
     * transaction when one is open.
     */
    [[nodiscard]] static bool recordTakenContent(int executionId, qint64 listedWhenAsked);

    /**
     * A try of a send of the execution that the phone keeps to tell it on the server's copy: the revision of its body,
     * its answers' marks and what the phone heard of it.
     */
    struct SendTry
    {
        enum class Heard
        {
            /** No reply that tells whether the server took it (a link dropped, a stall, a 5xx, an unreadable reply). */
            Nothing,
            /** Accepted by a reply that named no time: the completion the server lists for it is not known yet. */
            Accepted,
            /** Accepted at acceptedAt, the server's whole second: another send taken in that second is told by marks. */
            AcceptedAt,
        };

        qint64 id = 0;
        qint64 revision = 0;
        /** One "<uuid> <end time>" per answer the body gives, as the server gives them back on its copy. */
        QStringList answers;
        Heard heard = Heard::Nothing;
        qint64 acceptedAt = 0;
        /** Made by the update from the answers the phone held then, for a send the release before left unheard. */
        bool leftByUpdate = false;
    };
    using UnheardSend = SendTry;

    /**
     * A body built from the revision goes to the server with these answers' marks: kept as a try of its own, whatever
     * became of earlier tries, until the server's copy is known to hold it or other answers. Gives the try's id (0 on
     * a schema an update has not reached, which keeps none); none when it could not be stored.
     */
    [[nodiscard]] static boost::optional<qint64> recordUnheardSend(int executionId, qint64 revision,
                                                                   const QStringList &answers);
    /** The tries kept of the execution, the earliest first; none kept when unreadable. */
    static QList<SendTry> keptTries(int executionId);
    /** The latest try kept of the execution whose acceptance was not heard; none when none is, or unreadable. */
    static boost::optional<SendTry> unheardSend(int executionId);
    /** The server surely did not take the try (it was not reached, or it said no): only its own marks go. */
    [[nodiscard]] static bool forgetTry(int executionId, qint64 tryId);
    /** The server's copy holds answers of no kept try: none of them is told apart any more. */
    [[nodiscard]] static bool forgetUnheardSend(int executionId);
    /**
     * Whether a completion the server lists for the execution may be that of a try the server took whose completion the
     * phone does not know for sure (accepted by a reply that named no time, or in the very second it names): only the
     * server's copy compared with its marks tells. A list leaves such an execution to the ask that compares.
     */
    static bool mayBeOwnAccepted(int executionId, qint64 listedCompletion);

    /**
     * The server lists the execution's task completed at a time later than the phone knows it took, while the phone
     * holds work for it not sent: that work no longer goes by itself. In one write its ready mark goes (it waits for
     * the inspector's Send, which meets the server's copy as newer) and the server's copy is recorded as newer over
     * unsent work; what the phone knows the server took stays as it was. fresh tells whether the completion is later
     * than any it was held for before (and is to be told). Whether it was all stored.
     */
    [[nodiscard]] static bool holdForNewerCopy(int executionId, qint64 listedCompletion, bool *fresh = nullptr);

    /**
     * Rows were just written that derive from what the server gave or the execution holds (a build on opening,
     * its files): the execution's revision is again the one before them, so that they change nothing a reply on
     * its way is checked against, and the execution stays taken, untold or held for the inspector when it was.
     * Without a revision before, it stays taken, untold or held when it was, and nothing is done when it was none.
     */
    [[nodiscard]] static bool keepTaken(int executionId, const Standing &before);

    /**
     * Runs writes that derive from what is stored and not from the inspector (a build on opening, the
     * results of conditions, a replay of stored answers): the execution stays taken when it was taken
     * before them. Returns what write returns.
     */
    static bool writeDerived(int executionId, const std::function<bool()> &write);

    /**
     * Runs the write of a value the phone made by itself for a field that holds none (a payment number made as its
     * field is shown). Where the server is known to hold a newer copy that a Send joins, the write is derived (as
     * writeDerived): the server's value of the field goes over it when that copy is joined. Otherwise the server holds
     * none for the field, and the value is work it has not taken, whatever the execution held before: it waits, and
     * goes with the Send and the queue. A hold for the inspector stays, for the inspector mended nothing. Returns what
     * write returns.
     */
    static bool writeMade(int executionId, const std::function<bool()> &write);

    /** How a list or a card tells where the work waits; empty when nothing does. */
    static QString waitingText(const WaitingWork &work);

    /** What the inspector is told when the server closed tasks whose answers are on the phone only, by their names. */
    static QString closedWithUnsentText(const QStringList &names);
    /**
     * What the inspector is told when the server took other answers for tasks, by their names, after the phone took
     * them, while the phone holds answers of its own not sent.
     */
    static QString newerOverUnsentText(const QStringList &names);
    /**
     * The same where what the server took could not be told from a send of this phone's whose reply never came: they
     * may be the phone's own.
     */
    static QString mayBeOwnOverUnsentText(const QStringList &names);
};
