/*
 * Takes over Qt's process-wide message output and writes each enabled message as one line to
 * stdout and, while a file is open, to a log file named by date. The handler is static and may run
 * on whichever thread logs, so it reaches the file and the enabled types through one state guarded
 * by a mutex. The constructor fills that state before installing the handler and opens the file
 * last; the destructor logs its closing line while handler and file are still in place.
 */
#include "common/logging/Logger.h"

#include "common/utils/FileUtils.h"

#include <QDate>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTime>

#include <cstdio>
#include <memory>

namespace {

// What the static handler needs, shared by every thread that logs; guarded by mutex.
struct LogState
{
    QMutex mutex;
    // Null while file writing is off or the open failed; lines then go to stdout only.
    std::shared_ptr<QFile> file;
    QList<QtMsgType> enabledTypes;
    QString logsPath;
    QString filePathTemplate;
};

LogState &state()
{
    static LogState instance;
    return instance;
}

const QString lineFormat = QStringLiteral("%1 %2(%3) %4:\t%5");

// Set while this thread is inside the handler, so that a message raised by the writing itself
// cannot re-enter it and wait for its own lock.
thread_local bool insideHandler = false;

QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("D");
    case QtInfoMsg:
        return QStringLiteral("I");
    case QtWarningMsg:
        return QStringLiteral("W");
    case QtCriticalMsg:
        return QStringLiteral("CRITICAL");
    case QtFatalMsg:
        return QStringLiteral("FATAL");
    }
    return QString();
}

} // namespace

Logger::Logger(const QList<QtMsgType> &types)
{
    const QString logsPath = writableDataDir(QStringLiteral("Vendrolix")).path() + QStringLiteral("/logs/");
    {
        QMutexLocker locker(&state().mutex);
        state().logsPath = logsPath;
        state().filePathTemplate = logsPath + QStringLiteral("log_%1.txt");
        state().enabledTypes = types;
    }
    m_logsDir.setPath(logsPath);
    m_previousHandler = qInstallMessageHandler(&Logger::messageHandler);
    openLogFile();
}

Logger::~Logger()
{
    endSession();
    qInstallMessageHandler(m_previousHandler);
    closeLogFile();
}

void Logger::setWriteToFile(bool on)
{
    m_writeToFile = on;
    if (on) {
        openLogFile();
        qInfo() << "Start write to file";
    } else {
        // Logged before the close so that this line still reaches the file; the start line above
        // comes after the open for the same reason.
        qInfo() << "Stop write to file";
        closeLogFile();
    }
}

QString Logger::currentLogFileName() const
{
    QMutexLocker locker(&state().mutex);
    return state().filePathTemplate.arg(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
}

// The current file is closed first because it may be among those deleted; writing resumes only if
// it was on before.
void Logger::removeOldLogs(qint64 maxBytes)
{
    const bool writing = m_writeToFile;
    setWriteToFile(false);

    const QStringList names = m_logsDir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    qint64 total = 0;
    for (const QString &name : names)
        total += QFileInfo(m_logsDir.absoluteFilePath(name)).size();
    if (total > maxBytes)
        deleteOldestLogs(names, total, maxBytes);

    setWriteToFile(writing);
}

void Logger::openLogFile()
{
    qDebug() << "Logs path:" << m_logsDir.path();
    if (!m_logsDir.exists())
        QDir().mkdir(m_logsDir.path());

    // Append keeps the earlier sessions of the same day. The mutex is not recursive and the
    // handler locks it, so messages here are logged outside the locked block.
    auto file = std::make_shared<QFile>(currentLogFileName());
    const bool opened = file->open(QIODevice::Append | QIODevice::Text);
    {
        QMutexLocker locker(&state().mutex);
        state().file = opened ? file : nullptr;
    }
    m_writeToFile = opened;
    qInfo() << "Log session start.";
}

void Logger::closeLogFile()
{
    std::shared_ptr<QFile> file;
    {
        QMutexLocker locker(&state().mutex);
        // After the swap the handler finds no file, so closing needs no lock.
        file.swap(state().file);
    }
    if (file)
        file->close();
}

void Logger::endSession()
{
    qInfo() << "Log session end.\n\n";
}

void Logger::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (insideHandler)
        return;
    insideHandler = true;
    {
        QMutexLocker locker(&state().mutex);
        if (state().enabledTypes.contains(type)) {
            const QString fileName = context.file ? QFileInfo(QString::fromUtf8(context.file)).fileName() : QString();
            // The arguments are filled in one pass, so a "%1" inside the text stays as it is.
            const QString line = lineFormat.arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), fileName,
                                                QString::number(context.line), levelWord(type), text);
            const QByteArray bytes = line.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            // Flushed line by line, since Qt aborts the program once the handler returns from a
            // fatal message.
            std::fflush(stdout);
            if (state().file) {
                state().file->write(bytes);
                state().file->flush();
            }
        }
    }
    insideHandler = false;
}

// Stops once the total is strictly below the limit: files of 40, 30 and 50 bytes, oldest first,
// with a limit of 80 go from 120 to 80 to 50, leaving the newest.
void Logger::deleteOldestLogs(QStringList names, qint64 total, qint64 limit)
{
    // Log file names carry the date as yyyy.MM.dd, so name order is age order.
    names.sort();
    for (const QString &name : qAsConst(names)) {
        if (total < limit)
            break;
        const QString path = m_logsDir.absoluteFilePath(name);
        total -= QFileInfo(path).size();
        QFile::remove(path);
    }
}
