/*
 * Two single-shot timers drive the recovery. Each ping rearms the watchdog, so it fires only after
 * a full interval of silence, and nothing is watched before the first ping. After that
 * reconnectStep() keeps rearming the step timer until a ping, a restored connection or stop()
 * halts it, or the attempts run out.
 */
#include "interactors/conference/ChannelDetector.h"

#include "interactors/conference/VKSInteractor.h"

ChannelDetector::ChannelDetector(VKSInteractor *owner, int watchdogMs, int stepMs)
    : m_owner(owner)
{
    m_watchdogTimer.setSingleShot(true);
    m_watchdogTimer.setInterval(watchdogMs);
    connect(&m_watchdogTimer, &QTimer::timeout, this, &ChannelDetector::onStartReconnectSlot);
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(stepMs);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { reconnectStep(); });
}

void ChannelDetector::onServicePing()
{
    m_watchdogTimer.start();
    m_restartPhase = false;
    m_attempts = InitialAttempts;
    m_stepTimer.stop();
}

void ChannelDetector::onConnectionRestored()
{
    emit reconnectSessionMessage(QStringLiteral("Соединение восстановлено"));
    m_stepTimer.stop();
    m_connected = true;
}

void ChannelDetector::stop()
{
    m_attempts = InitialAttempts;
    m_restartPhase = false;
    m_connected = false;
    m_watchdogTimer.stop();
    m_stepTimer.stop();
}

void ChannelDetector::onStartReconnectSlot()
{
    emit reconnectSessionMessage(QStringLiteral("Попытка произвести переприсоединение"));
    reconnectStep();
}

void ChannelDetector::reconnectStep()
{
    if (!m_restartPhase) {
        m_owner->restartVKS();
        m_restartPhase = true;
    } else {
        m_owner->stopVKSForRestart();
        m_restartPhase = false;
        // Only the stopping half of a pair costs an attempt, and zero still goes on: from 5, the
        // sixth stop brings the count to -1, so twelve steps run before giveUp() if nothing resets
        // the count.
        --m_attempts;
    }
    if (m_attempts >= 0)
        m_stepTimer.start();
    else
        giveUp();
}

void ChannelDetector::giveUp()
{
    emit reconnectSessionMessage(QStringLiteral("Не удалось восстановить соединение"));
    m_owner->stopVKS();
    // The conference is over for everyone listening, not only for the session: the page's model
    // drops its call and lets the background sending go on.
    emit m_owner->processStopVks();
}
