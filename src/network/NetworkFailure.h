#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

/**
 * Why a request failed: the text the inspector reads, and its cause, from which the one rule (kindOf) tells
 * whether a later try can mend it or the server refused it. A bare text (a failure of the phone's own, or of
 * a road that reads only the words) is mendable: what nothing says the server refused is never given up.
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
        /** Any other failure of the transport (TLS, protocol), or a text of the phone's own. */
        Other,
        /**
         * Not the transport's: the phone cannot build or address what it would send (no answers, no address).
         * No later try mends it, so it is given up as a refusal is, with its reason.
         */
        Unsendable,
    };
    Q_ENUM(Cause)

    enum Kind
    {
        /** A later try can mend it: the work keeps its place in the queue. */
        Mendable,
        /** The server refused it: trying again sends what it refused. */
        Refused,
    };
    Q_ENUM(Kind)

    NetworkFailure() = default;
    // Implicit both ways: roads that read only the words keep doing so.
    NetworkFailure(const QString &text);
    NetworkFailure(const QString &text, Cause cause, int status = 0);

    operator const QString &() const { return text; }

    /** The one rule: what a later try can mend and what the server refused. */
    static Kind kindOf(Cause cause);
    /** The cause an HTTP status of a failed reply stands for; Other for one that is no error. */
    static Cause causeOfStatus(int status);

    Kind kind() const { return kindOf(cause); }
    bool isRefused() const { return kind() == Refused; }

    QString text;
    Cause cause = Other;
    /** The HTTP status that came with it; 0 when none did. */
    int status = 0;
};

Q_DECLARE_METATYPE(NetworkFailure)
