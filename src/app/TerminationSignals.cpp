#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only touch these and call async-signal-safe functions: everything else waits for the event loop.
volatile std::sig_atomic_t writeEnd = -1;
/** The first signal the event loop has not taken yet; 0 when none waits. */
volatile std::sig_atomic_t waitingSignal = 0;
/** Set once the end began (a signal taken, or a quit from elsewhere): later signals do not interrupt it. */
volatile std::sig_atomic_t endBegun = 0;

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    // The same signal again while the first still waits for the loop: the loop does not answer, and nothing
    // of the end can run. The signal takes its default course and ends the program.
    if (!endBegun && waitingSignal == signalNumber) {
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(signalNumber, &byDefault, nullptr);
        ::raise(signalNumber);
        errno = savedErrno;
        return;
    }
    if (!endBegun && waitingSignal == 0)
        waitingSignal = signalNumber;
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a quit; nothing is lost by dropping this one.
        const ssize_t written = ::write(fd, &byte, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (writeEnd >= 0) {
        qWarning() << "The termination signals are already taken over: this object does not listen";
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "No pipe for the termination signals:" << qt_error_string(errno)
                   << "- SIGTERM ends the program without a quit";
        return;
    }
    m_readEnd = ends[0];
    writeEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);

    waitingSignal = 0;
    endBegun = 0;
    // A quit from elsewhere (the window closed) begins the end as a signal does.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [] { endBegun = 1; });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Each of the three blocks the others while its handler runs: the handler's reads and writes stay whole.
    for (int signalNumber : kSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    const int fd = writeEnd;
    writeEnd = -1;
    delete m_notifier;
    ::close(fd);
    ::close(m_readEnd);
}

void TerminationSignals::readSignals()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    bool quit = false;
    while ((count = ::read(m_readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int signalNumber = bytes[i];
            if (m_quitAsked) {
                // The end stores what was typed first and waits only within its bound: it is let finish.
                qInfo() << "Signal" << signalNumber << "received while the program ends: the end goes on";
                continue;
            }
            qInfo() << "Signal" << signalNumber << "received: the program quits";
            emit received(signalNumber);
            m_quitAsked = true;
            quit = true;
        }
    }
    if (!quit)
        return;
    endBegun = 1;
    waitingSignal = 0;
    QCoreApplication::quit();
}
