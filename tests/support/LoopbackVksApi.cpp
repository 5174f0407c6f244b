/*
 * Plays a conference library inside one process, with a static list of live doubles standing in
 * for the network. A start joins the room from a timer, and a block sent is posted through the
 * event loop to the other doubles whose room id matches. Each posted start or block remembers the
 * generation number of the double it is for, and does nothing if that double has been stopped or
 * destroyed meanwhile. Callbacks set by the session are kept and called later by deliveries and by
 * the report methods.
 */
#include "LoopbackVksApi.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace {

// The doubles of this process; the room is every double that is in it with the same id.
QList<LoopbackVksApi *> &everyDouble()
{
    // Built on first use, so the list exists whenever the first double registers itself.
    static QList<LoopbackVksApi *> doubles;
    return doubles;
}

} // namespace

LoopbackVksApi::LoopbackVksApi()
{
    everyDouble().append(this);
}

LoopbackVksApi::~LoopbackVksApi()
{
    // Senders walk this list and dereference each entry, so a double must leave it before it is
    // gone.
    everyDouble().removeAll(this);
}

void LoopbackVksApi::record(const QString &name, const QStringList &arguments)
{
    QMutexLocker lock(&m_mutex);
    m_calls.append({name, arguments});
}

QList<LoopbackVksApi::Call> LoopbackVksApi::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QList<LoopbackVksApi::Call> LoopbackVksApi::calls(const QString &name) const
{
    QList<Call> named;
    // Works on the copy that calls() returns. The mutex is not recursive, so holding it here while
    // calling calls() would deadlock.
    for (const Call &call : calls()) {
        if (call.name == name)
            named.append(call);
    }
    return named;
}

bool LoopbackVksApi::isInRoom() const
{
    return m_inRoom;
}

int LoopbackVksApi::blocksSent() const
{
    QMutexLocker lock(&m_mutex);
    return m_blocksSent;
}

void LoopbackVksApi::start(const QString &mediaServerUrl, const QString &roomId, const QString &roomName,
                           const QString &pin, const QString &actorId, bool isInspector,
                           std::function<void()> onComplete, std::function<void(const QString &)> onError,
                           unsigned int width, unsigned int height)
{
    record(QStringLiteral("start"),
           {mediaServerUrl, roomId, roomName, pin, actorId, isInspector ? "true" : "false", QString::number(width),
            QString::number(height)});
    // Taken and cleared at the call, not when the timer fires, so the text fails this start only
    // and a later start can succeed.
    const QString failure = failNextStart;
    failNextStart.clear();
    // The weak pointer tells whether the double still exists, the number whether it was stopped. A
    // start made at generation 0 and followed by stop() finds 1 when the timer fires and returns
    // without calling anything.
    const std::weak_ptr<int> generation = m_generation;
    const int expected = *m_generation;
    QTimer::singleShot(startDelayMs, QCoreApplication::instance(), [=] {
        const auto alive = generation.lock();
        if (!alive || *alive != expected)
            return;
        if (!failure.isEmpty()) {
            if (onError)
                onError(failure);
            return;
        }
        // The room is joined before any callback runs, so a block sent from inside onComplete
        // already reaches the others.
        m_roomId = roomId;
        m_inRoom = true;
        if (beforeCallback)
            beforeCallback();
        if (onComplete)
            onComplete();
        // Read when the timer fires, so a handler registered after start() returned but before its
        // answer is still called.
        if (m_onStarted)
            m_onStarted(true);
    });
}

void LoopbackVksApi::stop()
{
    record(QStringLiteral("stop"));
    // Besides a pending start, this also cancels blocks already posted to this double but not yet
    // delivered.
    ++*m_generation;
    m_inRoom = false;
}

void LoopbackVksApi::checkVksConnection(const QString &url, std::function<void(bool)> onResult,
                                        std::function<void(const QString &)> onError)
{
    record(QStringLiteral("checkVksConnection"), {url});
    // The answer is fixed at the call: changing the hooks afterwards affects the next check only.
    // The timer's function holds nothing but copies, so it does not need the double to be alive.
    const bool result = checkResult;
    const QString error = checkError;
    QTimer::singleShot(0, QCoreApplication::instance(), [=] {
        if (!error.isEmpty()) {
            if (onError)
                onError(error);
        } else if (onResult) {
            onResult(result);
        }
    });
}

void LoopbackVksApi::stopCheckVksConnection()
{
    record(QStringLiteral("stopCheckVksConnection"));
}

void LoopbackVksApi::getFromDataChannel(std::function<void(const QByteArray &)> onBlock)
{
    record(QStringLiteral("getFromDataChannel"));
    m_onBlock = std::move(onBlock);
}

void LoopbackVksApi::setToDataChannel(const QByteArray &block)
{
    {
        // Counted before the checks below, so blocksSent() includes blocks that are dropped or
        // sent outside a room. The lock ends with this scope, which lets the dropBlock hook call
        // blocksSent() or calls() without deadlock.
        QMutexLocker lock(&m_mutex);
        ++m_blocksSent;
    }
    if (!m_inRoom || (dropBlock && dropBlock(block)))
        return;
    for (LoopbackVksApi *other : everyDouble()) {
        if (other == this || !other->m_inRoom || other->m_roomId != m_roomId)
            continue;
        // Later, as a network would deliver it, and only if the receiver is still there by then.
        const std::weak_ptr<int> generation = other->m_generation;
        // The receiver's generation counts here, not the sender's: a block already posted still
        // arrives after its sender stops.
        const int expected = *other->m_generation;
        QTimer::singleShot(0, QCoreApplication::instance(), [other, block, generation, expected] {
            const auto alive = generation.lock();
            if (alive && *alive == expected)
                other->receive(block);
        });
    }
}

void LoopbackVksApi::receive(const QByteArray &block)
{
    if (!m_onBlock)
        return;
    if (beforeCallback)
        beforeCallback();
    if (!deliverOnWorkerThread) {
        m_onBlock(block);
        return;
    }
    // Joined at once, so the handler runs on another thread but never alongside this one, and
    // blocks keep their order. A handler that waits for the calling thread to do something would
    // hang. The beforeCallback hook has already run on the calling thread.
    std::thread worker([this, block] { m_onBlock(block); });
    worker.join();
}

void LoopbackVksApi::setStartDataChannelCallBack(std::function<void(bool)> onStarted)
{
    record(QStringLiteral("setStartDataChannelCallBack"));
    m_onStarted = std::move(onStarted);
}

void LoopbackVksApi::setPeerLeavedCallBack(std::function<void(const QString &)> onPeerLeft)
{
    record(QStringLiteral("setPeerLeavedCallBack"));
    m_onPeerLeft = std::move(onPeerLeft);
}

void LoopbackVksApi::setPeerTrackAddedCallBack(std::function<void()> onTrackAdded)
{
    record(QStringLiteral("setPeerTrackAddedCallBack"));
    m_onTrackAdded = std::move(onTrackAdded);
}

void LoopbackVksApi::setAllowVideoCallBack(std::function<void(bool)> onAllowVideo)
{
    record(QStringLiteral("setAllowVideoCallBack"));
    m_onAllowVideo = std::move(onAllowVideo);
}

void LoopbackVksApi::startTransmisson(bool start)
{
    record(QStringLiteral("startTransmisson"), {start ? "true" : "false"});
}

void LoopbackVksApi::setVolume(float volume)
{
    record(QStringLiteral("setVolume"), {QString::number(double(volume))});
}

void LoopbackVksApi::setMicrophoneVolume(int volume)
{
    record(QStringLiteral("setMicrophoneVolume"), {QString::number(volume)});
}

void LoopbackVksApi::setMicrophoneMute(bool mute)
{
    record(QStringLiteral("setMicrophoneMute"), {mute ? "true" : "false"});
}

void LoopbackVksApi::setVideoTrackEnabled(bool enabled)
{
    record(QStringLiteral("setVideoTrackEnabled"), {enabled ? "true" : "false"});
}

void LoopbackVksApi::getImage(std::function<void(const QImage &)> onFrame)
{
    record(QStringLiteral("getImage"));
    m_onFrame = std::move(onFrame);
}

void LoopbackVksApi::reportPeerLeft(const QString &text)
{
    if (beforeCallback)
        beforeCallback();
    if (m_onPeerLeft)
        m_onPeerLeft(text);
}

void LoopbackVksApi::reportTrackAdded()
{
    if (m_onTrackAdded)
        m_onTrackAdded();
}

void LoopbackVksApi::reportAllowVideo(bool allowed)
{
    if (m_onAllowVideo)
        m_onAllowVideo(allowed);
}

void LoopbackVksApi::pushFramesFromWorkerThread(const QList<QImage> &frames)
{
    // The worker uses its own copy, so a frame handler that calls getImage() again does not
    // replace the function while it is running.
    const auto onFrame = m_onFrame;
    if (!onFrame)
        return;
    std::thread worker([onFrame, frames] {
        for (const QImage &frame : frames)
            onFrame(frame);
    });
    worker.join();
}
