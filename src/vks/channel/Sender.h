#pragma once

#include "vks/channel/ChannelSettingsData.h"
#include "vks/channel/GzipCompressor.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class ChannelTransport;

/** Compresses, hashes and cuts outgoing texts into data frames and resends them until acknowledged. */
class Sender : public QObject
{
    Q_OBJECT

public:
    static constexpr int DigestLength = 20;
    static constexpr int MaxPieces = 255;

    Sender(ChannelTransport *transport, const ChannelSettingsData &settings);

    /** Gives the message's digest; empty when it was not sent. */
    QByteArray zipFromQByteArray(const QByteArray &message);
    void forget(const QByteArray &digest);
    /** Whether the message is still waiting for its acknowledgement. */
    bool isPending(const QByteArray &digest) const;
    /** Whether the message is pending, or was given up without an acknowledgement, since the last clear. */
    bool isUnacknowledged(const QByteArray &digest) const;
    void onAcknowledge(const QByteArray &frame);
    /** Told the digest of each message the peer acknowledged, once, while it was still unacknowledged. */
    void setAcknowledged(std::function<void(const QByteArray &digest)> acknowledged)
    {
        m_acknowledged = std::move(acknowledged);
    }
    void clear();
    int pendingCount() const;

    /**
     * The data frames of one compressed message: at least one piece per `chunkSize` bytes, all of equal
     * size but the last, which takes the rest. None when there is nothing to cut or the count would not
     * fit its single byte.
     */
    static QList<QByteArray> cutFrames(const QByteArray &compressed, const QByteArray &digest, int chunkSize);

private slots:
    void resendMessageSlot();

private:
    struct PendingEntry
    {
        QList<QByteArray> frames;
        // Monotonic, so a message pending across midnight or a clock change keeps its period.
        QDeadlineTimer deadline;
        int attempts = 0;
    };

    void sendFrames(const QList<QByteArray> &frames);
    void armTimer();

    ChannelTransport *m_transport;
    ChannelSettingsData m_settings;
    GzipCompressor m_compressor;
    QMap<QByteArray, PendingEntry> m_pending;
    /** No longer resent, yet never acknowledged: the peer may not have it. */
    QSet<QByteArray> m_givenUp;
    QTimer m_resendTimer;
    std::function<void(const QByteArray &digest)> m_acknowledged;
};
