/*
 * Rebuilds messages from data frames that may arrive in any order or more than once. Pieces gather
 * under the message's digest until their number matches the count in the frame; the joined bytes
 * are then inflated, checked against that digest, delivered and acknowledged through the
 * transport.
 */
#include "vks/channel/Receiver.h"

#include "network/NetworkText.h"
#include "vks/channel/ChannelTransport.h"

#include <QCryptographicHash>
#include <QDebug>

Receiver::Receiver(ChannelTransport *transport, const ChannelSettingsData &settings)
    : m_transport(transport)
    , m_settings(settings)
    , m_compressor(settings.maxInflatedSize)
{
}

void Receiver::setActorId(int actorId)
{
    m_actorId = actorId;
}

void Receiver::parseInformMessage(const QByteArray &frame)
{
    qDebug().noquote().nospace() << "Receiver::parseInformMessage: " << frame.size() << " bytes";
    if (frame.size() < MinimumFrameLength)
        return;
    // Done before the lookup, so a late frame starts a new collection instead of joining an
    // expired one.
    dropExpired();

    const quint8 index = static_cast<quint8>(frame.at(1));
    // Through `quint8` first, because a signed `char` would turn a count of 200 into -56.
    const int count = static_cast<quint8>(frame.at(2));
    const QByteArray digest = frame.mid(3, DigestLength);

    auto message = m_messages.find(digest);
    if (message == m_messages.end()) {
        message = m_messages.insert(digest, PartialMessage());
        // Set by the first piece alone; later pieces do not extend it.
        message->expiry = QDeadlineTimer(m_settings.partialMessageLifetimeMs);
    }
    // A repeated piece replaces its earlier copy, so the size counts distinct indexes: 0, 2 and 0
    // again make two of three.
    message->pieces.insert(index, frame.mid(PayloadOffset));
    if (message->pieces.size() != count)
        return;

    QByteArray zipped;
    // The map iterates by ascending index, which restores the order whatever the order of arrival.
    for (const QByteArray &piece : qAsConst(message->pieces))
        zipped.append(piece);
    m_messages.erase(message);
    unzipFromQByteArray(zipped, digest);
}

void Receiver::unzipFromQByteArray(const QByteArray &zipped, const QByteArray &digest)
{
    qDebug().noquote().nospace() << "Receiver::unzipFromQByteArray incoming: " << zipped.size() << " bytes";
    const QByteArray text = m_compressor.decompress(zipped);
    qDebug().noquote().nospace() << "Receiver::unzipFromQByteArray " << messageTextForLog(text);
    // A cut, corrupt or oversized stream fails here too. Without an acknowledgement the peer keeps
    // resending, and collection begins again from nothing.
    if (QCryptographicHash::hash(text, QCryptographicHash::Sha1) != digest)
        return;

    m_transport->deliverText(text);
    // The acknowledgement is 0x00, the 20 digest bytes and the actor id as decimal text, such as
    // "-1".
    m_transport->sendFrame(QByteArray(1, char(0x00)) + digest + QByteArray::number(m_actorId));
}

void Receiver::dropExpired()
{
    for (auto message = m_messages.begin(); message != m_messages.end();) {
        if (message->expiry.hasExpired()) {
            qWarning() << "Receiver: an incomplete message is dropped, pieces held:" << message->pieces.size();
            message = m_messages.erase(message);
        } else {
            ++message;
        }
    }
}
