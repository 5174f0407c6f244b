#pragma once

#include "platform/VksApi.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

/**
 * A conference library of the test: every double started with the same room id joins one room in
 * this process, and the blocks one puts on its data channel reach the others. A start completes on
 * the event loop (after a delay when asked) and opens the channel at once. Hooks fail a start, drop
 * blocks, deliver from a worker thread and report the peer events; every call is recorded.
 */
class LoopbackVksApi : public VksApi
{
public:
    struct Call
    {
        QString name;
        QStringList arguments;
    };

    LoopbackVksApi();
    ~LoopbackVksApi() override;

    void start(const QString &mediaServerUrl, const QString &roomId, const QString &roomName, const QString &pin,
               const QString &actorId, bool isInspector, std::function<void()> onComplete,
               std::function<void(const QString &)> onError, unsigned int width, unsigned int height) override;
    void stop() override;
    void checkVksConnection(const QString &url, std::function<void(bool)> onResult,
                            std::function<void(const QString &)> onError) override;
    void stopCheckVksConnection() override;
    void getFromDataChannel(std::function<void(const QByteArray &)> onBlock) override;
    void setToDataChannel(const QByteArray &block) override;
    void setStartDataChannelCallBack(std::function<void(bool)> onStarted) override;
    void setPeerLeavedCallBack(std::function<void(const QString &)> onPeerLeft) override;
    void setPeerTrackAddedCallBack(std::function<void()> onTrackAdded) override;
    void setAllowVideoCallBack(std::function<void(bool)> onAllowVideo) override;
    void startTransmisson(bool start) override;
    void setVolume(float volume) override;
    void setMicrophoneVolume(int volume) override;
    void setMicrophoneMute(bool mute) override;
    void setVideoTrackEnabled(bool enabled) override;
    void getImage(std::function<void(const QImage &)> onFrame) override;

    // Hooks.
    /** The next start answers through the error callback with this text. */
    QString failNextStart;
    int startDelayMs = 0;
    /** Outgoing blocks for which this answers true are lost. */
    std::function<bool(const QByteArray &block)> dropBlock;
    /** Blocks reach this double from a thread of their own, as a library may deliver them. */
    bool deliverOnWorkerThread = false;
    /** The answer of a connection check; an error text makes it fail instead. */
    bool checkResult = true;
    QString checkError;
    /**
     * Runs before each call into the session: the phones of one test each keep a database of their own,
     * and the one called switches to its own here.
     */
    std::function<void()> beforeCallback;

    void reportPeerLeft(const QString &text);
    void reportTrackAdded();
    void reportAllowVideo(bool allowed);
    /** Hands frames to the frame callback from a worker thread and waits until it has. */
    void pushFramesFromWorkerThread(const QList<QImage> &frames);

    bool isInRoom() const;
    QList<Call> calls() const;
    /** The recorded calls of one operation. */
    QList<Call> calls(const QString &name) const;
    int callCount(const QString &name) const { return calls(name).size(); }
    int blocksSent() const;

private:
    void record(const QString &name, const QStringList &arguments = {});
    void receive(const QByteArray &block);

    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QString m_roomId;
    bool m_inRoom = false;
    int m_blocksSent = 0;
    /** Cancels the answers of a start that a stop has overtaken. */
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    std::function<void(const QByteArray &)> m_onBlock;
    std::function<void(bool)> m_onStarted;
    std::function<void(const QString &)> m_onPeerLeft;
    std::function<void()> m_onTrackAdded;
    std::function<void(bool)> m_onAllowVideo;
    std::function<void(const QImage &)> m_onFrame;
};
