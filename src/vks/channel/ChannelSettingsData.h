#pragma once

#include <QtGlobal>

#include <functional>

/** Sizes, periods and the clock of the data-channel framing; tests shorten them. */
struct ChannelSettingsData
{
    /** Compressed bytes per piece, used to compute the piece count. */
    int chunkSize = 60000;
    int resendPeriodMs = 10000;
    /** Resends after the first sending; the message is then forgotten. */
    int maxResends = 9;
    /** The sender gives up after about 100 s, so pieces older than this can never be completed. */
    int partialMessageLifetimeMs = 120000;
    /** A peer's stream inflated beyond this is refused, so a small frame cannot exhaust memory. */
    qint64 maxInflatedSize = qint64(64) * 1024 * 1024;
    /** Milliseconds since the Unix epoch for the "t" stamp; the system clock when empty. */
    std::function<qint64()> currentTimeMs;
};
