#pragma once

#include "vks/channel/ChannelSettingsData.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>

class Receiver;
class Sender;

/**
 * The data channel's framing: stamps and sends texts as frames and turns received frames back into
 * texts. Frames leave through `frameOut`; checked texts arrive through `textIn`.
 */
class ChannelTransport
{
public:
    using FrameOut = std::function<void(const QByteArray &frame)>;
    using TextIn = std::function<void(const std::string &text)>;

    ChannelTransport(FrameOut frameOut, TextIn textIn, const ChannelSettingsData &settings = ChannelSettingsData());
    ~ChannelTransport();
    ChannelTransport(const ChannelTransport &) = delete;
    ChannelTransport &operator=(const ChannelTransport &) = delete;

    /** Routes a received block by its first byte: 0x01 data, 0x00 (or nothing) acknowledgement. */
    void onFrame(const QByteArray &frame);
    /**
     * Appends the "t" stamp as the text's last member and sends it; gives the message's digest, which
     * names it in `forget`, or nothing when it could not be sent.
     */
    QByteArray sendMessage(const std::string &text);
    /** Stops resending one message. */
    void forget(const QByteArray &digest);
    /** Whether a message sent is still waiting for its acknowledgement. */
    bool isPending(const QByteArray &digest) const;
    /** Whether a message sent since the last clear has had no acknowledgement, resent still or given up. */
    bool isUnacknowledged(const QByteArray &digest) const;
    void sendFrame(const QByteArray &frame);
    void deliverText(const QByteArray &text);
    /** The id sent in acknowledgements; -1 while nobody is signed in. */
    void setActorId(int actorId);
    /** Forgets every message still waiting for its acknowledgement. */
    void clear();
    /** Told the digest of each message the peer acknowledged, once. */
    void setAcknowledged(std::function<void(const QByteArray &digest)> acknowledged);
    int pendingCount() const;

private:
    FrameOut m_frameOut;
    TextIn m_textIn;
    ChannelSettingsData m_settings;
    std::unique_ptr<Sender> m_sender;
    std::unique_ptr<Receiver> m_receiver;
};
