#pragma once

#include "network/NetworkCallbacks.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QtGlobal>

/**
 * The time a reply names in its Date header: the server's own clock when it answered. What the phone records of
 * the server's copy is compared later with the server's own times, so it is stamped in this clock, never the
 * phone's, which may be set otherwise. Every form HTTP lets a server write is read; anything else names no time.
 */
class ReplyDate
{
public:
    /** Seconds since the epoch the first Date header names; none when there is none or it is unreadable. */
    static boost::optional<qint64> secondsOf(const RawHeaderPairs &headers);

    /**
     * A Date value: "Sun, 06 Nov 1994 08:49:37 GMT", the obsolete "Sunday, 06-Nov-94 08:49:37 GMT" or
     * "Sun Nov  6 08:49:37 1994"; none when it is none of them.
     */
    static boost::optional<qint64> parse(const QByteArray &value);
};
