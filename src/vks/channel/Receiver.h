/*
 * Declares the receiving half of the channel and the frame layout it reads; unfinished messages
 * are kept by digest, each with its own lifetime.
 */
#pragma once

#include "vks/channel/ChannelSettingsData.h"
#include "vks/channel/GzipCompressor.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>

class ChannelTransport;

/** Collects data frames by message, checks and delivers each complete message and acknowledges it. */
class Receiver
{
public:
    /* Leaves at least 7 payload bytes behind the 23-byte header. */
    static constexpr int MinimumFrameLength = 30;
    static constexpr int DigestLength = 20;
    /* One byte each for kind, index and count, then the 20-byte digest: 3 + 20 = 23. */
    static constexpr int PayloadOffset = 23;

    Receiver(ChannelTransport *transport, const ChannelSettingsData &settings);

    void parseInformMessage(const QByteArray &frame);
    void unzipFromQByteArray(const QByteArray &zipped, const QByteArray &digest);
    void setActorId(int actorId);

private:
    struct PartialMessage
    {
        /* Keyed by piece index, so iterating gives the pieces in message order. */
        QMap<quint8, QByteArray> pieces;
        QDeadlineTimer expiry;
    };

    void dropExpired();

    ChannelTransport *m_transport;
    ChannelSettingsData m_settings;
    GzipCompressor m_compressor;
    int m_actorId = -1;
    QMap<QByteArray, PartialMessage> m_messages;
};
