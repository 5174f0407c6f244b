#include "ReplyTimeout.h"

#include <QNetworkReply>
#include <QTimerEvent>

ReplyTimeout::ReplyTimeout(QNetworkReply *reply, int milliseconds, HandleMethod method)
    : QObject(reply)
    , m_method(method)
    , m_milliseconds(milliseconds)
{
    if (!reply || !reply->isRunning())
        return;
    m_timer.start(milliseconds, this);
    connect(reply, &QNetworkReply::finished, this, &QObject::deleteLater);
}

void ReplyTimeout::set(QNetworkReply *reply, int milliseconds, HandleMethod method)
{
    if (reply)
        new ReplyTimeout(reply, milliseconds, method);
}

void ReplyTimeout::setStall(QNetworkReply *reply, int milliseconds)
{
    if (!reply)
        return;
    auto *timeout = new ReplyTimeout(reply, milliseconds, Abort);
    connect(reply, &QNetworkReply::downloadProgress, timeout, [timeout] {
        if (timeout->m_timer.isActive())
            timeout->m_timer.start(timeout->m_milliseconds, timeout);
    });
}

void ReplyTimeout::timerEvent(QTimerEvent *event)
{
    if (!m_timer.isActive() || event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    auto *reply = static_cast<QNetworkReply *>(parent());
    if (!reply->isRunning())
        return;
    if (m_method == Close)
        reply->close();
    else
        reply->abort();
}
