/*
 * Joins the sending and receiving halves of the data channel. An outgoing text is stamped with the
 * time and handed to the sender; an incoming frame goes to the half its first byte names. Both
 * halves call back into `sendFrame` and `deliverText`, so the two callbacks are the one way out.
 */
#include "vks/channel/ChannelTransport.h"

#include "vks/channel/Receiver.h"
#include "vks/channel/Sender.h"

#include <QDateTime>

ChannelTransport::ChannelTransport(FrameOut frameOut, TextIn textIn, const ChannelSettingsData &settings)
    : m_frameOut(std::move(frameOut))
    , m_textIn(std::move(textIn))
    , m_settings(settings)
    , m_sender(std::make_unique<Sender>(this, settings))
    , m_receiver(std::make_unique<Receiver>(this, settings))
{
}

// Defined here, where `Sender` and `Receiver` are complete types; the header only declares them,
// and `unique_ptr` could not delete them there.
ChannelTransport::~ChannelTransport() = default;

void ChannelTransport::onFrame(const QByteArray &frame)
{
    // An empty frame counts as an acknowledgement; its digest is then empty and matches no
    // message. Other first bytes are ignored.
    const char kind = frame.isEmpty() ? char(0x00) : frame.at(0);
    if (kind == char(0x01))
        m_receiver->parseInformMessage(frame);
    else if (kind == char(0x00))
        m_sender->onAcknowledge(frame);
}

QByteArray ChannelTransport::sendMessage(const std::string &text)
{
    const qint64 now = m_settings.currentTimeMs ? m_settings.currentTimeMs()
                                                : QDateTime::currentMSecsSinceEpoch();
    std::string stamped = text;
    const bool closed = !stamped.empty() && stamped.back() == '}';
    if (closed)
        stamped.pop_back();
    // An object without members takes the stamp without a comma, or the peer could not read it.
    const auto last = stamped.find_last_not_of(" \t\r\n");
    // With the closing brace removed, `{"a":1}` ends in 1 and becomes `{"a":1,"t":5}` at time 5,
    // while `{ }` ends in a brace before the blank and becomes `{ "t":5}`.
    const bool noMembers = closed && last != std::string::npos && stamped[last] == '{';
    stamped += (noMembers ? "\"t\":" : ",\"t\":") + std::to_string(now) + "}";
    // The digest covers the stamped text, so the same text sent at two different milliseconds
    // makes two separate messages.
    return m_sender->zipFromQByteArray(QByteArray::fromStdString(stamped));
}

void ChannelTransport::forget(const QByteArray &digest)
{
    m_sender->forget(digest);
}

bool ChannelTransport::isPending(const QByteArray &digest) const
{
    return m_sender->isPending(digest);
}

bool ChannelTransport::isUnacknowledged(const QByteArray &digest) const
{
    return m_sender->isUnacknowledged(digest);
}

void ChannelTransport::sendFrame(const QByteArray &frame)
{
    if (m_frameOut)
        m_frameOut(frame);
}

void ChannelTransport::deliverText(const QByteArray &text)
{
    if (m_textIn)
        m_textIn(text.toStdString());
}

void ChannelTransport::setActorId(int actorId)
{
    m_receiver->setActorId(actorId);
}

void ChannelTransport::setAcknowledged(std::function<void(const QByteArray &digest)> acknowledged)
{
    m_sender->setAcknowledged(std::move(acknowledged));
}

void ChannelTransport::clear()
{
    // Outgoing messages alone are dropped; pieces the receiver has collected stay until they are
    // complete or expire.
    m_sender->clear();
}

int ChannelTransport::pendingCount() const
{
    return m_sender->pendingCount();
}
