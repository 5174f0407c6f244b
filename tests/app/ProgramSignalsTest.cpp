#include "EventWait.h"
#include "TestFolders.h"
#include "TestRegistry.h"

#include "app/ControlService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

// The real program, ended by the signals the phone's OS and a terminal end programs with.
class ProgramSignalsTest : public QObject
{
    Q_OBJECT

    /** A start forwarded to the program is answered by its event loop: the program is built and runs. */
    static bool answersAStart()
    {
        QDBusMessage start = QDBusMessage::createMethodCall(ControlService::serviceName(),
                                                            ControlService::objectPath(),
                                                            ControlService::interfaceName(),
                                                            ControlService::argumentsMethodName());
        start << QStringList{ControlService::noGuiSwitch()};
        return QDBusConnection::sessionBus().call(start, QDBus::Block, 120000).type() == QDBusMessage::ReplyMessage;
    }

private slots:
    void aTerminationSignalEndsTheProgramAsAQuitDoes_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aTerminationSignalEndsTheProgramAsAQuitDoes()
    {
        QFETCH(int, signalNumber);
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TELVARION_BINARY), {QStringLiteral("/no-gui")});
        QVERIFY(program.waitForStarted(60000));
        TRY_VERIFY(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(ControlService::serviceName()));
        QVERIFY(answersAStart());

        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        QVERIFY(program.waitForFinished(120000));
        const QByteArray output = program.readAll();
        // Killed by the signal it would be a crash exit; a quit returns from the event loop and ends with 0.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.constData());
        QCOMPARE(program.exitCode(), 0);
    }
};

TELVARION_TEST(ProgramSignalsTest)
#include "ProgramSignalsTest.moc"
