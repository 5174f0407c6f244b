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
    /**
     * Arms a time-out that starts again at every byte received, so that a long download that keeps
     * coming is never cut; a stalled one is aborted.
     */
    static void setStall(QNetworkReply *reply, int milliseconds);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_timer;
    HandleMethod m_method;
    int m_milliseconds = 0;
};
