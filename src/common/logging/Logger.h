#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * Takes over Qt's message output: each message of an enabled type becomes one line on standard
 * output and, while file writing is on, in the day's file of the logs folder. Only one Logger lives
 * at a time; it installs its handler when built and puts the previous one back when destroyed.
 * Messages may come from any thread.
 */
class Logger
{
public:
    /** Everything but debug messages, which are written nowhere. */
    static inline const QList<QtMsgType> defaultMessageTypes = {QtInfoMsg, QtWarningMsg, QtCriticalMsg,
                                                                QtFatalMsg};

    explicit Logger(const QList<QtMsgType> &types);
    ~Logger();
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    void setWriteToFile(bool on);
    bool isWriteToFile() const { return m_writeToFile; }

    /** The full path of today's log file. */
    QString currentLogFileName() const;

    /** Deletes the oldest files of the logs folder until it holds less than maxBytes. */
    void removeOldLogs(qint64 maxBytes);

private:
    void openLogFile();
    static void closeLogFile();
    static void endSession();
    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    void deleteOldestLogs(QStringList names, qint64 total, qint64 limit);

    QDir m_logsDir;
    bool m_writeToFile = true;
    QtMessageHandler m_previousHandler = nullptr;
};
