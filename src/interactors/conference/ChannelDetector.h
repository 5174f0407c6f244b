#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class VKSInteractor;

/**
 * Watches the data channel for the far end's pings. After a silence it restarts and stops the
 * session by turns until a ping returns, and gives the conference up when none does. It also holds
 * whether the channel is open, which decides whether anything is put on it.
 */
class ChannelDetector : public QObject
{
    Q_OBJECT

public:
    static constexpr int InitialAttempts = 5;

    explicit ChannelDetector(VKSInteractor *owner, int watchdogMs = 7000, int stepMs = 4000);

    void onServicePing();
    void onConnectionRestored();
    void stop();
    bool isConnected() const { return m_connected; }
    void reconnectStep();

    bool isWatching() const { return m_watchdogTimer.isActive(); }
    bool isReconnecting() const { return m_stepTimer.isActive(); }

signals:
    void reconnectSessionMessage(QString _message);

private slots:
    void onStartReconnectSlot();

private:
    void giveUp();

    VKSInteractor *m_owner;
    QTimer m_watchdogTimer;
    QTimer m_stepTimer;
    int m_attempts = InitialAttempts;
    bool m_restartPhase = false;
    bool m_connected = false;
};
