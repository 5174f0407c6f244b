/*
 * Checks the log written by Logger: its line format, its daily file, switching the file off and
 * on, deleting old files and logging from several threads. A Logger takes over Qt's message
 * handler while it lives, so the tests log through qInfo and its relatives and then read back two
 * outputs, the file through fileLines and standard output through StdoutCapture. The folder of
 * logs is shared by the tests, and init empties it before each one.
 */
#include "TestRegistry.h"
#include "MessageCatcher.h"

#include "common/logging/Logger.h"
#include "common/utils/FileUtils.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

QString logsPath()
{
    return writableDataDir(QStringLiteral("Vendrolix")).path() + QStringLiteral("/logs/");
}

QString todaysFile()
{
    // With year, month and day in this order, sorting the names as text also sorts the files by
    // age.
    return logsPath() + QStringLiteral("log_%1.txt").arg(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A text that ends in a line break gives an empty last entry, which the expected lists below
    // count in.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

void writeFile(const QString &path, int size)
{
    QFile file(path);
    // On failure QVERIFY returns without a value, so this helper has to stay void.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

QStringList logFolderEntries()
{
    return QDir(logsPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The part of a line after its time and source position.
QString body(const QString &line)
{
    // Cuts "12:34:56 LoggerTest.cpp(7) W:\tx" down to "W:\tx". The file name may be empty, as in
    // "12:34:56 (0) W:\tx".
    static const QRegularExpression prefix(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\S*\\(\\d+\\) "));
    QString rest = line;
    return rest.remove(prefix);
}

// Sends standard output into a file while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        m_file.open();
        // Text buffered earlier has to go out to the real standard output first, or it would end
        // up in the captured file.
        std::fflush(stdout);
        // This duplicate keeps the real output reachable after descriptor 1 is pointed at the
        // file.
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }

    QString text()
    {
        // Reading ends the capture, since restore also flushes what stdio still holds into the
        // file. Anything printed afterwards goes to the real output.
        restore();
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        // A negative descriptor means the output is already back, so the destructor does nothing
        // after text().
        if (m_saved < 0)
            return;
        // The flush must come before dup2, while descriptor 1 still leads to the file; otherwise
        // the captured text would appear on the real output.
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class LoggerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row. Tests that read lines by
        // index from the top of the file depend on this clean start.
        QDir(logsPath()).removeRecursively();
    }

    void warningBecomesOneLineOfTodaysFile()
    {
        Logger logger(Logger::defaultMessageTypes);
        QCOMPARE(logger.currentLogFileName(), todaysFile());
        QVERIFY(logger.isWriteToFile());

        StdoutCapture capture;
        qWarning("x");
        qCritical("y");
        const QString printed = capture.text();

        const QStringList lines = fileLines(todaysFile());
        QCOMPARE(body(lines.at(0)), QStringLiteral("I:\tLog session start."));
#ifdef QT_MESSAGELOGCONTEXT
        // Qt passes file and line to the handler only when this macro is defined; without it the
        // name is empty and the line is 0.
        const QRegularExpression warning(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d LoggerTest\\.cpp\\(\\d+\\) W:\\tx$"));
#else
        const QRegularExpression warning(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\(0\\) W:\\tx$"));
#endif
        QVERIFY2(warning.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
        QCOMPARE(body(lines.at(2)), QStringLiteral("CRITICAL:\ty"));
        // Standard output carries the same lines as the file. The session start is missing from it
        // because the Logger wrote that line before the capture began.
        QCOMPARE(printed, lines.at(1) + QLatin1Char('\n') + lines.at(2) + QLatin1Char('\n'));
    }

    void debugMessagesGoNowhere()
    {
        Logger logger(Logger::defaultMessageTypes);
        StdoutCapture capture;
        qDebug("hidden");
        QCOMPARE(capture.text(), QString());
        QVERIFY(!fileLines(todaysFile()).join(QLatin1Char('\n')).contains(QStringLiteral("hidden")));
    }

    void endsTheSessionAndGivesTheHandlerBack()
    {
        // The catcher is installed before the Logger, so it is the handler the Logger has to give
        // back. It must miss "inside" and receive "after".
        MessageCatcher catcher;
        {
            Logger logger(Logger::defaultMessageTypes);
            qInfo("inside");
        }
        QVERIFY(!catcher.contains(QStringLiteral("inside")));
        qInfo("after");
        QVERIFY(catcher.contains(QStringLiteral("after")));

        const QStringList lines = fileLines(todaysFile());
        // "Log session end." carries two line breaks of its own, then the line's own.
        QCOMPARE(lines.mid(lines.size() - 4, 1).size(), 1);
        // A file ending in "end." and three line breaks splits into that line and three empty
        // entries, which puts the line fourth from the end.
        QCOMPARE(body(lines.at(lines.size() - 4)), QStringLiteral("I:\tLog session end."));
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{QString(), QString(), QString()}));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("after")));
    }

    void writingSwitchedOffReachesStandardOutputOnly()
    {
        Logger logger(Logger::defaultMessageTypes);
        logger.setWriteToFile(false);
        QVERIFY(!logger.isWriteToFile());
        {
            StdoutCapture capture;
            qInfo("while off");
            QVERIFY(capture.text().contains(QStringLiteral("I:\twhile off")));
        }
        logger.setWriteToFile(true);
        qInfo("back on");

        QStringList bodies;
        for (const QString &line : fileLines(todaysFile()))
            bodies.append(body(line));
        // The stop notice still reaches the file, "while off" does not, and switching on again
        // writes a new session start before its own notice.
        QCOMPARE(bodies, (QStringList{"I:\tLog session start.", "I:\tStop write to file", "I:\tLog session start.",
                                      "I:\tStart write to file", "I:\tback on", ""}));
    }

    void removesOldestFilesUntilBelowTheLimit_data()
    {
        // How many bytes the limit lies below the total size of the folder.
        QTest::addColumn<qint64>("belowTotal");
        QTest::addColumn<QStringList>("remaining");

        const QString today = QFileInfo(todaysFile()).fileName();
        const QStringList all = {"A.txt", "log_2020.01.01.txt", "log_2020.01.02.txt", today};
        QTest::newRow("exactly the limit") << qint64(0) << all;
        QTest::newRow("one byte more: the name sorting first goes") << qint64(1) << QStringList(all.mid(1));
        // Removing A.txt frees only 10 of the 50 bytes; the oldest log brings it to 110, and
        // deletion stops there.
        QTest::newRow("oldest log next") << qint64(50) << QStringList(all.mid(2));
        // The limit becomes negative, so even an empty folder is not under it and today's file
        // goes too.
        QTest::newRow("everything") << qint64(100000) << QStringList();
    }

    void removesOldestFilesUntilBelowTheLimit()
    {
        QFETCH(qint64, belowTotal);
        QFETCH(QStringList, remaining);

        // The Logger comes first because it creates the folder; QFile makes no folders, so
        // writeFile would fail without it.
        Logger logger(Logger::defaultMessageTypes);
        // With writing off, today's file keeps the size measured below and is not started again
        // after its deletion.
        logger.setWriteToFile(false);
        writeFile(logsPath() + "A.txt", 10);
        writeFile(logsPath() + "log_2020.01.01.txt", 100);
        writeFile(logsPath() + "log_2020.01.02.txt", 100);
        const qint64 total = 210 + QFileInfo(todaysFile()).size();

        logger.removeOldLogs(total - belowTotal);
        QCOMPARE(logFolderEntries(), remaining);
        QVERIFY(!logger.isWriteToFile());
    }

    void limitBelowTodaysFileStartsItAnew()
    {
        Logger logger(Logger::defaultMessageTypes);
        writeFile(logsPath() + "log_2020.01.01.txt", 100);
        qInfo("before cleaning");

        // Today's file alone exceeds one byte, so it is deleted as well. As writing is on, it
        // begins again with a new session start, and "before cleaning" is gone.
        logger.removeOldLogs(1);
        QVERIFY(logger.isWriteToFile());
        QCOMPARE(logFolderEntries(), QStringList{QFileInfo(todaysFile()).fileName()});
        const QStringList lines = fileLines(todaysFile());
        QCOMPARE(body(lines.at(0)), QStringLiteral("I:\tLog session start."));
        QCOMPARE(body(lines.at(1)), QStringLiteral("I:\tStart write to file"));
    }

    void threadsLoggingAtOnceLeaveWholeLines()
    {
        Logger logger(Logger::defaultMessageTypes);
        const QString payload(300, QLatin1Char('p'));
        constexpr int threads = 4;
        constexpr int linesPerThread = 2000;
        {
            // Keeps the 8000 lines out of the test's own output. The workers are joined inside
            // this block, so none of them prints after the capture ends.
            StdoutCapture quiet;
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t) {
                // t is copied because the loop changes it while the thread runs; payload can be a
                // reference because it outlives the join.
                workers.emplace_back([t, &payload] {
                    for (int i = 0; i < linesPerThread; ++i)
                        qInfo("thread %d line %d %s", t, i, qPrintable(payload));
                });
            }
            for (std::thread &worker : workers)
                worker.join();
        }

        const QRegularExpression whole(QStringLiteral("^I:\\tthread [0-3] line \\d+ p{300}$"));
        int found = 0;
        for (const QString &line : fileLines(todaysFile())) {
            if (!line.contains(QStringLiteral("thread")))
                continue;
            QVERIFY2(whole.match(body(line)).hasMatch(), qPrintable(line.left(80)));
            ++found;
        }
        // The pattern shows that no line was mixed with another, and the count of 4 * 2000 shows
        // that none was lost.
        QCOMPARE(found, threads * linesPerThread);
    }
};

TELVARION_TEST(LoggerTest)
#include "LoggerTest.moc"
