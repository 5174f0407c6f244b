#include "ReplyTimeout.h"

#include <QNetworkReply>
#include <QTimerEvent>

ReplyTimeout::ReplyTimeout(QNetworkReply *reply, int milliseconds, HandleMethod method)
    : QObject(reply)
    , m_method(method)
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
