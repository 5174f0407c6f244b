#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

/**
 * Turns SIGTERM, SIGINT and SIGHUP into a quit of the event loop, so that the program ends as on a quit and
 * everything hooked to QCoreApplication::aboutToQuit runs: the phone's OS ends programs with SIGTERM. A second
 * signal of the same kind ends the program at once, for a quit that does not come back.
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
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3];
};
