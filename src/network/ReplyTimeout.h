#pragma once

#include <QBasicTimer>
#include <QObject>

class QNetworkReply;

/**
 * Ends a reply on which nothing has moved, either way, for a given time: a slow request that keeps sending
 * its body or receiving its answer is never cut, a stalled one is. Lives as a child of the reply and goes
 * away with it.
 */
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

    /** Arms only for a reply that is still running; the time counts from now until something moves. */
    ReplyTimeout(QNetworkReply *reply, int milliseconds, HandleMethod method);

    /**
     * Arms a time-out owned by the reply that starts again whenever a byte of the body goes out, the
     * answer's headers arrive or a byte of the answer comes in; a null reply gets none.
     */
    static void set(QNetworkReply *reply, int milliseconds, HandleMethod method);
    /** set with Abort: a download that keeps coming is never cut, a stalled one is aborted. */
    static void setStall(QNetworkReply *reply, int milliseconds);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    /** Counts the time again from now, while the time-out is armed. */
    void restart();

    QBasicTimer m_timer;
    HandleMethod m_method;
    int m_milliseconds = 0;
};
