#include "TestFolders.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

/** Waits until the child has written the word, reading as it goes. */
bool waitForWord(QProcess &child, QByteArray &output, const QByteArray &word)
{
    while (!output.contains(word)) {
        if (!child.waitForReadyRead(60000))
            return false;
        output += child.readAllStandardOutput();
    }
    return true;
}

/** Starts the phase of the child on the folder; true once it has set its work up and said "ready". */
bool startReady(QProcess &child, QByteArray &output, const QString &folder, const QString &phase)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(FAULT_CHILD), {QStringLiteral("end"), folder, phase});
    return waitForWord(child, output, "ready");
}

/** Runs one phase of the child on the folder to its end; its output. */
QByteArray runPhase(const QString &folder, const QString &phase)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(FAULT_CHILD), {QStringLiteral("end"), folder, phase});
    child.waitForFinished(120000);
    return child.readAllStandardOutput();
}

/** The value after "<word> <key> " on a line of the output; null when no line has it. */
QString valueOf(const QByteArray &output, const QByteArray &word, int key)
{
    const QByteArray prefix = word + ' ' + QByteArray::number(key) + ' ';
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()));
        if (line == prefix.trimmed())
            return QStringLiteral("");
    }
    return QString();
}

} // namespace

// The end of a run as the phone's OS brings it: a termination signal, or a kill, and the start after it.
class ProgramEndTest : public QObject
{
    Q_OBJECT

private slots:
    void aSignalSavesWhatWasTypedOrRecordedAndAKillKeepsWhatWasSaved_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("typingKept");

        QTest::newRow("SIGTERM") << int(SIGTERM) << true;
        QTest::newRow("SIGINT") << int(SIGINT) << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << true;
        // A kill leaves no moment to save: only what the page had saved stays.
        QTest::newRow("SIGKILL") << int(SIGKILL) << false;
    }

    void aSignalSavesWhatWasTypedOrRecordedAndAKillKeepsWhatWasSaved()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, typingKept);
        TemporaryDataFolder folder;
        const QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));

        QProcess child;
        QByteArray output;
        QVERIFY2(startReady(child, output, base, QStringLiteral("typed")), output.constData());
        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
        QVERIFY(child.waitForFinished(120000));
        output += child.readAllStandardOutput();
        if (signalNumber == SIGKILL) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            // The signal became a quit: the event loop came back and the program ended on its own.
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            QVERIFY2(output.contains("quit"), output.constData());
        }

        const QByteArray next = runPhase(base, QStringLiteral("read"));
        QCOMPARE(valueOf(next, "answer", 11), QStringLiteral("сохранено"));
        QCOMPARE(valueOf(next, "answer", 12), typingKept ? QStringLiteral("набрано") : QString(""));
        QCOMPARE(valueOf(next, "answer", 13), typingKept ? QStringLiteral("2.5") : QString(""));
        // The recording under way is stopped and attached to its question; a kill leaves no moment for it.
        QCOMPARE(valueOf(next, "recordings", 15), typingKept ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void aRouteRecordingAtAKillGoesOnRecordingAfterTheNextStart()
    {
        TemporaryDataFolder folder;
        const QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));

        QProcess child;
        QByteArray output;
        QVERIFY2(startReady(child, output, base, QStringLiteral("track")), output.constData());
        child.kill();
        QVERIFY(child.waitForFinished(120000));

        // The fix of the next start joins the one stored before the kill, with no question opened.
        const QByteArray next = runPhase(base, QStringLiteral("resume"));
        QVERIFY2(next.contains("points 2\n"), next.constData());
    }
};

TELVARION_TEST(ProgramEndTest)
#include "ProgramEndTest.moc"
