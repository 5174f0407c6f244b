/*
 * Launches the built program as child processes and checks that a second start hands its arguments
 * to the running instance and exits with 0. The tests watch from outside: an owned service name on
 * the session bus means an instance is up, and each showGui signal received raises m_shown. Bus
 * signals arrive through the event loop, so the counter is checked with waiting macros or after a
 * qWait.
 */
#include "EventWait.h"
#include "TestFolders.h"
#include "TestRegistry.h"

#include "app/ControlService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>

#include <memory>

// Starts the real program twice on this test's private session bus.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

public slots:
    void onShowGui() { ++m_shown; }

private:
    int m_shown = 0;

    static std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(TELVARION_BINARY), arguments);
        return process;
    }

    static bool nameOwned()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(ControlService::serviceName());
    }

    // Asks politely first and kills only after 5 seconds. The last wait lets a killed process be
    // reaped before its QProcess is destroyed.
    static void stop(QProcess *process)
    {
        if (process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }

    // Runs a second start with the arguments, which must end at once with 0.
    static void runSecond(const QStringList &arguments)
    {
        auto second = start(arguments);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
    }

private slots:
    void init()
    {
        m_shown = 0;
        // Subscribing before any instance runs means that even the earliest showGui signal is
        // counted.
        QVERIFY(QDBusConnection::sessionBus().connect(ControlService::serviceName(), ControlService::objectPath(),
                                                      ControlService::interfaceName(), QStringLiteral("showGui"),
                                                      this, SLOT(onShowGui())));
    }

    void cleanup()
    {
        QDBusConnection::sessionBus().disconnect(ControlService::serviceName(), ControlService::objectPath(),
                                                 ControlService::interfaceName(), QStringLiteral("showGui"),
                                                 this, SLOT(onShowGui()));
    }

    void secondStartForwardsItsArguments()
    {
        auto first = start({});
        // Without this wait the next start could win the name itself, and the roles of first and
        // second would be open.
        TRY_VERIFY(nameOwned());

        runSecond({});
        TRY_COMPARE(m_shown, 1);

        runSecond({QStringLiteral("/no-gui")});
        // A signal that must not come cannot be polled for, so 300 ms are allowed for a stray one.
        QTest::qWait(300);
        QCOMPARE(m_shown, 1);

        // The switch is matched by case: this spelling is no /no-gui, so the count goes from 1 to
        // 2.
        runSecond({QStringLiteral("/NO-GUI")});
        TRY_COMPARE(m_shown, 2);
        QTest::qWait(300);
        QCOMPARE(m_shown, 2);

        QCOMPARE(first->state(), QProcess::Running);
        // Stopping first makes the output complete, including messages printed during shutdown.
        stop(first.get());
        const QString output = QString::fromLocal8Bit(first->readAll());
        QVERIFY2(!output.contains(QLatin1String(".qml:")), qPrintable(output));
        TRY_VERIFY(!nameOwned());
    }

    void twoStartsAtOnceLeaveOneInstance()
    {
        auto a = start({});
        auto b = start({});
        // Exactly one of them forwards its arguments and ends with 0; the other keeps running and
        // answers the forwarded start even when it arrived while it was still building itself.
        TRY_VERIFY(a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning);
        // Gives the other process time to end too, if both gave way; the Running check below would
        // then fail.
        QTest::qWait(500);
        QProcess *ended = a->state() == QProcess::NotRunning ? a.get() : b.get();
        QProcess *running = ended == a.get() ? b.get() : a.get();
        QCOMPARE(running->state(), QProcess::Running);
        QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended->exitCode(), 0);
        QVERIFY(nameOwned());
        TRY_COMPARE(m_shown, 1);
        stop(running);
    }
};

TELVARION_TEST(SingleInstanceTest)
#include "SingleInstanceTest.moc"
