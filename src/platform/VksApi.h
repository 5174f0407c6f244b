#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

/**
 * The conference library's face: a session in a room with its media switches, the block-wise data
 * channel and the peer and video notifications. The library itself is not on this machine; this
 * class stands in for it and answers every start and connection check through the error callback.
 * The operations are virtual so that tests can put a room of their own behind the same face.
 */
class VksApi
{
public:
    VksApi();
    virtual ~VksApi();
    VksApi(const VksApi &) = delete;
    VksApi &operator=(const VksApi &) = delete;

    /** Connects asynchronously: exactly one of the two callbacks is called later. */
    virtual void start(const QString &mediaServerUrl, const QString &roomId, const QString &roomName,
                       const QString &pin, const QString &actorId, bool isInspector,
                       std::function<void()> onComplete, std::function<void(const QString &)> onError,
                       unsigned int width, unsigned int height);
    virtual void stop();
    virtual void checkVksConnection(const QString &url, std::function<void(bool)> onResult,
                                    std::function<void(const QString &)> onError);
    virtual void stopCheckVksConnection();

    virtual void getFromDataChannel(std::function<void(const QByteArray &)> onBlock);
    virtual void setToDataChannel(const QByteArray &block);
    virtual void setStartDataChannelCallBack(std::function<void(bool)> onStarted);
    virtual void setPeerLeavedCallBack(std::function<void(const QString &)> onPeerLeft);
    virtual void setPeerTrackAddedCallBack(std::function<void()> onTrackAdded);
    virtual void setAllowVideoCallBack(std::function<void(bool)> onAllowVideo);

    /** Spelled as the library spells it. */
    virtual void startTransmisson(bool start);
    virtual void setVolume(float volume);
    virtual void setMicrophoneVolume(int volume);
    virtual void setMicrophoneMute(bool mute);
    virtual void setVideoTrackEnabled(bool enabled);
    virtual void getImage(std::function<void(const QImage &)> onFrame);

    /** What a start or a check answers when no conference library is present. */
    static QString noLibraryMessage();
};

/** Makes the session's library object; tests hand in their own. */
using VksApiFactory = std::function<std::shared_ptr<VksApi>()>;
