#pragma once

#include <QObject>

class FilePathsRepository;
class InfoConnectionsModel;
class Logger;
class LogsInteractor;
class NetworkStateInteractor;
class SettingsStore;

/**
 * The logs section of the settings page: log file writing on or off, the size limit of the log
 * folder, deleting every log, and sending today's log to the log server. Holds no state of its own.
 */
class LogsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enableLog READ enableLog WRITE setEnableLog NOTIFY enableLogChanged)
    Q_PROPERTY(qlonglong maxLogDirSize READ maxLogDirSize WRITE setMaxLogDirSize NOTIFY maxLogDirSizeChanged)

public:
    /** Trims the log folder to the stored limit at once. */
    LogsModel(Logger *logger, InfoConnectionsModel *info, FilePathsRepository *filePaths, SettingsStore *settings,
              LogsInteractor *logs, NetworkStateInteractor *networkState, QObject *parent = nullptr);

    bool enableLog() const;
    void setEnableLog(bool on);
    qlonglong maxLogDirSize() const;
    void setMaxLogDirSize(qlonglong bytes);

signals:
    void enableLogChanged();
    void maxLogDirSizeChanged();

public slots:
    void sendLogFile();
    /** Removes the whole log folder; file writing is as it was afterwards. */
    void deleteLogs();

private:
    Logger *m_logger;
    InfoConnectionsModel *m_info;
    FilePathsRepository *m_filePaths;
    SettingsStore *m_settings;
    LogsInteractor *m_logs;
    NetworkStateInteractor *m_networkState;
};
