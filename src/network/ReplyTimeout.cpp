/*
 * Ends a reply after a stretch of silence. set creates the timer object as the reply's child and
 * ties the reply's progress signals to restart, which pushes the deadline back; when it does pass,
 * timerEvent aborts or closes the reply.
 */
#include "ReplyTimeout.h"

#include <QNetworkReply>
#include <QTimerEvent>

ReplyTimeout::ReplyTimeout(QNetworkReply *reply, int milliseconds, HandleMethod method)
    : QObject(reply)
    , m_method(method)
    , m_milliseconds(milliseconds)
{
    // The timer then stays inactive, and restart leaves an inactive timer alone, so a finished
    // reply is never timed.
    if (!reply || !reply->isRunning())
        return;
    m_timer.start(milliseconds, this);
    connect(reply, &QNetworkReply::finished, this, &QObject::deleteLater);
}

void ReplyTimeout::set(QNetworkReply *reply, int milliseconds, HandleMethod method)
{
    if (!reply)
        return;
    auto *timeout = new ReplyTimeout(reply, milliseconds, method);
    // Qt reports progress at most every 100 ms or so: far inside any limit worth setting.
    connect(reply, &QNetworkReply::uploadProgress, timeout, &ReplyTimeout::restart);
    connect(reply, &QNetworkReply::metaDataChanged, timeout, &ReplyTimeout::restart);
    connect(reply, &QNetworkReply::downloadProgress, timeout, &ReplyTimeout::restart);
}

void ReplyTimeout::setStall(QNetworkReply *reply, int milliseconds)
{
    set(reply, milliseconds, Abort);
}

void ReplyTimeout::restart()
{
    if (m_timer.isActive())
        m_timer.start(m_milliseconds, this);
}

void ReplyTimeout::timerEvent(QTimerEvent *event)
{
    if (!m_timer.isActive() || event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until stopped; stopping it first makes the time-out act once.
    m_timer.stop();
    auto *reply = static_cast<QNetworkReply *>(parent());
    if (!reply->isRunning())
        return;
    if (m_method == Close)
        reply->close();
    else
        reply->abort();
}
