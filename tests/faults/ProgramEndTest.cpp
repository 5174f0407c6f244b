#include "TestFolders.h"
#include "TemporaryDataFolder.h"
#include "ReadOnlyFolder.h"
#include "TestRegistry.h"

#include "common/pages/PageNames.h"
#include "interactors/ProfileInteractor.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>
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

/**
 * Starts the phase of the child on the folder, with the recorder's options; true once it has set its work up
 * and said "ready".
 */
bool startReady(QProcess &child, QByteArray &output, const QString &folder, const QString &phase,
                const QStringList &options = {})
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(FAULT_CHILD), QStringList{QStringLiteral("end"), folder, phase} + options);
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

/** The recording files anywhere under the data folder. */
QStringList recordingFiles(const QString &folder)
{
    QStringList files;
    QDirIterator entries(folder, {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << entries.next();
    return files;
}

/** The texts of the "told" lines of the output. */
QStringList toldIn(const QByteArray &output)
{
    QStringList told;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("told "))
            told << QString::fromUtf8(line.mid(5));
    }
    return told;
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

/** The text after "<word> " on the first line that has it; null when none has. */
QString valueAfter(const QByteArray &output, const QByteArray &word)
{
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(word + ' '))
            return QString::fromUtf8(line.mid(word.size() + 1));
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

    void theTypedTextIsStoredFirstAndARecordingIsAttachedByTheNextStartAtTheLatest_data()
    {
        // What ends the run, step by step: a signal, then a wait for the recorder's "stopping" (the end has
        // stopped the recording and waits for its file), then a second signal; the recorder's options.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("recorder");
        QTest::addColumn<bool>("typingKept");
        QTest::addColumn<bool>("fileWritten");

        const QStringList slowClose{QStringLiteral("close=3000")};
        QTest::newRow("SIGTERM alone, the file closed at once") << int(SIGTERM) << 0 << QStringList() << true << true;
        QTest::newRow("SIGTERM alone, the file closed seconds after the stop")
            << int(SIGTERM) << 0 << slowClose << true << true;
        // The OS's kill after a grace shorter than the recorder's close.
        QTest::newRow("SIGTERM, then SIGKILL while the end waits") << int(SIGTERM) << int(SIGKILL) << slowClose << true
                                                                   << true;
        QTest::newRow("SIGTERM, then SIGINT while the end waits") << int(SIGTERM) << int(SIGINT) << slowClose << true
                                                                  << true;
        QTest::newRow("SIGTERM, then SIGTERM again while the end waits")
            << int(SIGTERM) << int(SIGTERM) << slowClose << true << true;
        QTest::newRow("SIGHUP, then SIGTERM while the end waits, the file closed within the wait")
            << int(SIGHUP) << int(SIGTERM) << QStringList{QStringLiteral("close=500")} << true << true;
        // A kill leaves no moment to store or stop anything.
        QTest::newRow("SIGKILL during the recording, nothing of it written")
            << int(SIGKILL) << 0 << QStringList() << false << false;
        QTest::newRow("SIGKILL during the recording, its file written as it went")
            << int(SIGKILL) << 0 << QStringList{QStringLiteral("live")} << false << true;
    }

    void theTypedTextIsStoredFirstAndARecordingIsAttachedByTheNextStartAtTheLatest()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QStringList, recorder);
        QFETCH(bool, typingKept);
        QFETCH(bool, fileWritten);
        TemporaryDataFolder folder;
        const QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));

        QProcess child;
        QByteArray output;
        QVERIFY2(startReady(child, output, base, QStringLiteral("typed"), recorder), output.constData());
        QCOMPARE(::kill(pid_t(child.processId()), first), 0);
        if (second != 0) {
            // The recording is stopped after what was typed is stored: from here on only the wait is left.
            QVERIFY2(waitForWord(child, output, "stopping"), output.constData());
            QCOMPARE(::kill(pid_t(child.processId()), second), 0);
        }
        QVERIFY(child.waitForFinished(120000));
        output += child.readAllStandardOutput();
        if (first == SIGKILL || second == SIGKILL) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            // A second signal does not cut the end short: it runs to its end and the loop comes back.
            QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
            QCOMPARE(child.exitCode(), 0);
            QVERIFY2(output.contains("quit"), output.constData());
        }

        const QByteArray next = runPhase(base, QStringLiteral("read"));
        QVERIFY2(next.contains("recordings 15 "), next.constData());
        QCOMPARE(valueOf(next, "answer", 11), QStringLiteral("сохранено"));
        QCOMPARE(valueOf(next, "answer", 12), typingKept ? QStringLiteral("набрано") : QString(""));
        QCOMPARE(valueOf(next, "answer", 13), typingKept ? QStringLiteral("2.5") : QString(""));
        // Attached at the end or at this start; a recording of which nothing was written is told.
        QCOMPARE(valueOf(next, "recordings", 15), fileWritten ? QStringLiteral("1") : QStringLiteral("0"));
        const QStringList told = toldIn(next);
        if (fileWritten) {
            QCOMPARE(told, QStringList());
        } else {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("Аудиозапись не сохранилась")), qPrintable(told.first()));
        }
        // No recording file is left in the media folder that no answer names.
        const QStringList files = recordingFiles(base);
        QCOMPARE(files.size(), fileWritten ? 1 : 0);

        // A start after that finds nothing left to attach or tell.
        const QByteArray again = runPhase(base, QStringLiteral("read"));
        QCOMPARE(valueOf(again, "recordings", 15), fileWritten ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(toldIn(again), QStringList());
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

    void theSignOutsWordsSayWhatTheNextStartDoes_data()
    {
        QTest::addColumn<QString>("refusing");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("nextPage");

        QTest::newRow("nothing refuses") << QString() << QStringList() << PageNames::Login;
        // The values stay on the disk, marked ended in the settings: the sign-out holds all the same.
        QTest::newRow("the file of the sign-in values refuses")
            << QStringLiteral("signin") << QStringList() << PageNames::Login;
        // Nothing of the sign-out can be written: the next start opens the account, as the words say.
        QTest::newRow("the whole settings folder refuses")
            << QStringLiteral("settings") << QStringList{ProfileInteractor::signInKeptText()} << PageNames::Main;
    }

    /**
     * The inspector signs out while the phone's storage refuses writes; the program ends, the storage takes writes
     * again, and the program starts: it opens what the sign-out's words said it would.
     */
    void theSignOutsWordsSayWhatTheNextStartDoes()
    {
        QFETCH(QString, refusing);
        QFETCH(QStringList, words);
        QFETCH(QString, nextPage);
        TemporaryDataFolder folder;
        const QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        const QByteArray signedIn = runPhase(base, QStringLiteral("signedin"));
        const QString refused = valueAfter(signedIn, "settings");
        const QString signInFile = valueAfter(signedIn, "signin");
        QVERIFY2(!refused.isEmpty() && QFileInfo::exists(signInFile), signedIn.constData());

        QProcess child;
        QByteArray output;
        QVERIFY2(startReady(child, output, base, QStringLiteral("signout")), output.constData());
        QVERIFY2(output.contains("start " + PageNames::Main.toUtf8() + '\n'), output.constData());
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (!refusing.isEmpty()) {
                readOnly = std::make_unique<ReadOnlyFolder>(refusing == QLatin1String("signin") ? signInFile : refused);
                if (!readOnly->isReadOnly())
                    QSKIP("this machine cannot make a folder read-only");
            }
            child.write("go\n");
            QVERIFY(child.waitForFinished(120000));
        }
        output += child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(output.contains("after " + PageNames::Login.toUtf8() + '\n'), output.constData());
        const QStringList errors = toldIn(output).filter(QStringLiteral("Выход из учётной записи"));
        QCOMPARE(errors, words);

        const QByteArray next = runPhase(base, QStringLiteral("start"));
        QCOMPARE(valueAfter(next, "start"), nextPage);
    }
};

TELVARION_TEST(ProgramEndTest)
#include "ProgramEndTest.moc"
