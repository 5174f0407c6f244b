#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

/**
 * Turns SIGTERM, SIGINT and SIGHUP into a quit of the event loop, so that the program ends as on a quit and
 * everything hooked to QCoreApplication::aboutToQuit runs: the phone's OS ends programs with SIGTERM. Once the
 * end began, further signals of any kind are logged and the end goes on: it stores what was typed first and
 * waits only within its bound, and a signal must not cut it short. Before the end began, the same signal again
 * while the event loop has not taken the first one ends the program at once: the loop does not answer.
 * One object at a time listens; it gives the signals back to their earlier handling when it goes.
 */
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    /** False when the signals could not be taken over (another object listens, or no pipe could be made). */
    bool isListening() const { return m_notifier != nullptr; }

signals:
    /** Emitted in the event loop, right before the quit it causes. */
    void received(int signalNumber);

private:
    void readSignals();

    int m_readEnd = -1;
    /** The quit was asked: later signals do not ask again. */
    bool m_quitAsked = false;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3];
};
