#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

/**
 * Why a request failed: the text the inspector reads, and its cause, from which the one rule (kindOf) tells
 * whether a later try can mend it, the server refused it, or only the inspector can mend it. There is no
 * failure made of a text alone: whoever makes one names its cause.
 */
class NetworkFailure
{
    Q_GADGET

public:
    /** Every cause the transports report; each has its kind in kindOf. */
    enum Cause
    {
        /** No network at all, or the link was reset before anything came back. */
        NoConnection,
        /** The link went while the request was under way. */
        ConnectionLost,
        /** No connection could be made: refused, host or proxy not found. */
        Unreachable,
        /** Nothing moved for the request's limit, and it was aborted. */
        Stalled,
        /** A redirect that was not followed: a captive portal or a moved address answered. */
        Redirected,
        /** A reply larger than any answer of the server: not the server's. */
        TooLarge,
        /** A success whose body is not JSON: a proxy's or a portal's page, or a reply cut short. */
        Unreadable,
        /** 5xx: the server or a proxy before it failed. */
        ServerFault,
        /** 429: the server asks to come back later. */
        TooManyRequests,
        /** 401: the sign-in is refused; the work waits for the next one. */
        AuthenticationRequired,
        /** 408: the server gave up waiting for the request. */
        RequestTimeout,
        /** Any other 4xx: the server refused what was sent. */
        ClientRefusal,
        /** A 2xx that does not say the work was taken. */
        NotConfirmed,
        /** The sign-in the request was asked under has ended. */
        AccountChanged,
        /** Any other failure of the transport (TLS, protocol). */
        Other,
        /** Another batch is under way, or files came while this one ran: the next try sends them. */
        Busy,
        /** A part of the phone (a player, a library) failed for now: a later try may find it working. */
        DeviceFault,
        // The phone's own failures below: no later try mends them, only what the inspector does.
        /**
         * The phone cannot or may not make what it would send (no answers, an upload of no known kind, a request
         * that unsent work forbids).
         */
        Unsendable,
        /** Nothing stored addresses the request (no activity, no notice, no address of the file). */
        Unaddressable,
        /** A file the work names is gone from the phone, or has no path. */
        FileMissing,
        /** The execution's task row is gone from the phone. */
        TaskGone,
        /** The phone could not write what the work needs (storage refused, a full disk). */
        NotStored,
        // What the server holds, asked before the answers went (kind NewerCopy).
        /**
         * The server lists answers for the task taken since this phone took the content: nothing went, and the work
         * waits for the inspector's Send, which meets the server's copy as newer.
         */
        NewerOnServer,
        /** The same where those answers could not be told from those of this phone's send whose reply never came. */
        MayBeOwnOnServer,
    };
    Q_ENUM(Cause)

    enum Kind
    {
        /** A later try can mend it: the work keeps its place in the queue. */
        Mendable,
        /** The server refused it: trying again sends what it refused. */
        Refused,
        /**
         * The phone's own: nothing goes until the inspector acts (attaches the file again, sends again, changes
         * the work); no later try of the same work mends it.
         */
        ForInspector,
        /**
         * Nothing went: the server holds answers taken since this phone took the content. The work waits for the
         * inspector's Send, which meets them as newer; no try of the queue sends it over them.
         */
        NewerCopy,
    };
    Q_ENUM(Kind)

    // Only for the meta-type system: a failure that is reported is made with its cause.
    NetworkFailure() = default;
    NetworkFailure(const QString &text, Cause cause, int status = 0);

    operator const QString &() const { return text; }

    /** The one rule: what a later try can mend, what the server refused, and what only the inspector mends. */
    static Kind kindOf(Cause cause);
    /** The cause an HTTP status of a failed reply stands for; Other for one that is no error. */
    static Cause causeOfStatus(int status);

    Kind kind() const { return kindOf(cause); }
    bool isRefused() const { return kind() == Refused; }
    bool isForInspector() const { return kind() == ForInspector; }
    bool isNewerCopy() const { return kind() == NewerCopy; }

    /** The same failure told in other words: the cause and the status stay. */
    NetworkFailure withText(const QString &other) const { return NetworkFailure(other, cause, status); }

    QString text;
    Cause cause = Other;
    /** The HTTP status that came with it; 0 when none did. */
    int status = 0;
};

Q_DECLARE_METATYPE(NetworkFailure)
