#pragma once

#include <QBasicTimer>
#include <QObject>

class QNetworkReply;

/** Bounds how long a reply may run; lives as a child of the reply and goes away with it. */
class ReplyTimeout : public QObject
{
    Q_OBJECT

public:
    enum HandleMethod
    {
        Abort = 0,
        Close = 1,
    };
    Q_ENUM(HandleMethod)

    /** Arms only for a reply that is still running. */
    ReplyTimeout(QNetworkReply *reply, int milliseconds, HandleMethod method);

    /** Arms a time-out owned by the reply; a null reply gets none. */
    static void set(QNetworkReply *reply, int milliseconds, HandleMethod method);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_timer;
    HandleMethod m_method;
};
