#pragma once

#include <QString>

/**
 * Date-time and time answers between the server and the phone. The server's texts without a zone are
 * UTC, while the phone keeps and shows the local wall clock; reading and writing both pass here, so a
 * value read and sent back untouched reaches the server as the moment it came as, in any zone.
 */
class ServerTimeTexts
{
public:
    /** A server date-time as the local "yyyy-MM-dd H:mm:ss"; empty when no form reads it. */
    static QString dateTimeToLocal(const QString &text);

    /** A server time ("H:mm:ss" or the pickers' "H:mm") as the local "HH:mm:ss"; empty when neither reads it. */
    static QString timeToLocal(const QString &text);

    /**
     * A stored date-time answer (the pickers' local forms, the local form read from the server, or UTC with
     * its zone) as the server's UTC "yyyy-MM-ddTHH:mm:ssZ"; a text no form reads goes as it is.
     */
    static QString dateTimeToServer(const QString &text);

    /** A stored local time answer ("H:mm:ss" or "H:mm") as the server's UTC "HH:mm:ss"; an unreadable text as it is. */
    static QString timeToServer(const QString &text);
};
