/*
 * Sends a message as numbered frames and repeats them until the peer acknowledges or the attempts
 * run out. The SHA-1 digest of the uncompressed text names a message throughout: in its frames, in
 * the pending map, among those given up and in the acknowledgement. One timer serves all pending
 * messages and is set for the nearest deadline. Sending may bring an acknowledgement back at once,
 * so the code must expect entries to vanish during `sendFrames`.
 */
#include "vks/channel/Sender.h"

#include "network/NetworkText.h"
#include "vks/channel/ChannelTransport.h"

#include <QCryptographicHash>
#include <QDebug>

#include <algorithm>
#include <cmath>

Sender::Sender(ChannelTransport *transport, const ChannelSettingsData &settings)
    : m_transport(transport)
    , m_settings(settings)
{
    // Single shot, because the wait differs each time and `armTimer` works it out anew.
    m_resendTimer.setSingleShot(true);
    connect(&m_resendTimer, &QTimer::timeout, this, &Sender::resendMessageSlot);
}

QList<QByteArray> Sender::cutFrames(const QByteArray &compressed, const QByteArray &digest, int chunkSize)
{
    // 130001 bytes at a chunk size of 60000 give 3 pieces: 43333, 43333 and 43335.
    const int count = static_cast<int>(std::ceil(double(compressed.size()) / double(chunkSize)));
    // The count travels in one byte, so more than 255 pieces could not be told to the peer; 0
    // means there was nothing to cut.
    if (count <= 0 || count > MaxPieces)
        return {};
    const int pieceSize = compressed.size() / count;
    QList<QByteArray> frames;
    for (int index = 0; index < count; ++index) {
        // The last piece takes the remainder of the division and can pass `chunkSize` slightly:
        // 179999 bytes give 59999, 59999 and 60001.
        const int length = index == count - 1 ? compressed.size() - index * pieceSize : pieceSize;
        QByteArray frame;
        frame.reserve(3 + digest.size() + length);
        frame.append(char(0x01)).append(char(index)).append(char(count)).append(digest);
        frame.append(compressed.constData() + index * pieceSize, length);
        frames.append(frame);
    }
    return frames;
}

QByteArray Sender::zipFromQByteArray(const QByteArray &message)
{
    qDebug().noquote().nospace() << "Sender::zipFromQByteArray " << messageTextForLog(message);
    const QByteArray compressed = m_compressor.compress(message);
    // The compressed bytes say what the message says: only their size is logged.
    qDebug().noquote().nospace() << "Compressed message for send: " << compressed.size() << " bytes";
    // Taken over the uncompressed text, since the receiver checks the digest after inflating.
    const QByteArray digest = QCryptographicHash::hash(message, QCryptographicHash::Sha1);

    const QList<QByteArray> frames = cutFrames(compressed, digest, m_settings.chunkSize);
    if (frames.isEmpty()) {
        qCritical() << "Sender::zipFromQByteArray: message not sent, its" << compressed.size()
                    << "compressed bytes do not fit 1 to" << MaxPieces << "pieces";
        return {};
    }

    // Registered before sending, so an acknowledgement that comes back at once finds its entry.
    PendingEntry &entry = m_pending[digest];
    entry.frames = frames;
    entry.deadline = QDeadlineTimer(m_settings.resendPeriodMs, Qt::PreciseTimer);
    // The first sending counts as an attempt, which the limit in `resendMessageSlot` relies on.
    entry.attempts = 1;
    sendFrames(frames);

    // An active timer was set for an earlier message and fires no later than this one needs. The
    // map may already be empty if the acknowledgement came during sending.
    if (!m_resendTimer.isActive() && !m_pending.isEmpty())
        m_resendTimer.start(m_settings.resendPeriodMs);
    return digest;
}

void Sender::forget(const QByteArray &digest)
{
    m_pending.remove(digest);
    m_givenUp.remove(digest);
    if (m_pending.isEmpty())
        m_resendTimer.stop();
}

bool Sender::isPending(const QByteArray &digest) const
{
    return m_pending.contains(digest);
}

bool Sender::isUnacknowledged(const QByteArray &digest) const
{
    return m_pending.contains(digest) || m_givenUp.contains(digest);
}

void Sender::onAcknowledge(const QByteArray &frame)
{
    // Skips the kind byte; the actor id behind the digest is not read.
    const QByteArray digest = frame.mid(1, DigestLength);
    const bool waited = m_pending.remove(digest) > 0;
    // A message given up can still be acknowledged late, and that is reported like any other.
    const bool givenUp = m_givenUp.remove(digest);
    // An acknowledgement that comes twice, or for a message cleared since, tells nothing more.
    if ((waited || givenUp) && m_acknowledged)
        m_acknowledged(digest);
}

void Sender::clear()
{
    m_resendTimer.stop();
    m_pending.clear();
    m_givenUp.clear();
}

int Sender::pendingCount() const
{
    return m_pending.size();
}

void Sender::resendMessageSlot()
{
    QList<QByteArray> dropped;
    // A copy of the keys, because sending can change the map while the loop runs.
    const QList<QByteArray> digests = m_pending.keys();
    for (const QByteArray &digest : digests) {
        // An acknowledgement may have removed it while frames of an earlier entry went out.
        const auto entry = m_pending.find(digest);
        if (entry == m_pending.end() || !entry->deadline.hasExpired())
            continue;
        // With `maxResends` 9, attempts grow from 1 to 10 over nine resends; the next expiry finds
        // 10 > 9 and gives up, after about ten periods.
        if (entry->attempts > m_settings.maxResends) {
            dropped.append(digest);
            continue;
        }
        ++entry->attempts;
        // Added to the old deadline rather than to the present time, so timer delays do not pile
        // up.
        entry->deadline += m_settings.resendPeriodMs;
        // The copy keeps the frames alive if an acknowledgement removes the entry midway.
        sendFrames(QList<QByteArray>(entry->frames));
    }
    for (const QByteArray &digest : qAsConst(dropped)) {
        m_pending.remove(digest);
        m_givenUp.insert(digest);
    }
    armTimer();
}

void Sender::sendFrames(const QList<QByteArray> &frames)
{
    for (const QByteArray &frame : frames)
        m_transport->sendFrame(frame);
}

void Sender::armTimer()
{
    m_resendTimer.stop();
    if (m_pending.isEmpty())
        return;
    qint64 wait = m_settings.resendPeriodMs;
    for (const PendingEntry &entry : qAsConst(m_pending))
        wait = std::min(wait, entry.deadline.remainingTime());
    // An overdue deadline gives 0, so the timer fires as soon as the event loop runs.
    m_resendTimer.start(static_cast<int>(std::max<qint64>(0, wait)));
}
