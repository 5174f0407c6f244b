/*
 * Passes the settings page's log choices to the logger and the settings store, and reads both back
 * on request, so there is no copy to keep in step. Changes are compared with the current value
 * before they are applied and announced. Sending checks the network first, then leaves the upload
 * to the interactor, whose callbacks end the busy indicator.
 */
#include "viewmodels/lists/LogsModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "common/logging/Logger.h"
#include "interactors/LogsInteractor.h"
#include "interactors/NetworkStateInteractor.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"

LogsModel::LogsModel(Logger *logger, InfoConnectionsModel *info, FilePathsRepository *filePaths,
                     SettingsStore *settings, LogsInteractor *logs, NetworkStateInteractor *networkState,
                     QObject *parent)
    : QObject(parent)
    , m_logger(logger)
    , m_info(info)
    , m_filePaths(filePaths)
    , m_settings(settings)
    , m_logs(logs)
    , m_networkState(networkState)
{
    m_logger->removeOldLogs(m_settings->maxLogDirSize());
}

bool LogsModel::enableLog() const
{
    return m_logger->isWriteToFile();
}

void LogsModel::setEnableLog(bool on)
{
    if (on == m_logger->isWriteToFile())
        return;
    m_logger->setWriteToFile(on);
    emit enableLogChanged();
}

qlonglong LogsModel::maxLogDirSize() const
{
    return m_settings->maxLogDirSize();
}

void LogsModel::setMaxLogDirSize(qlonglong bytes)
{
    if (bytes == m_settings->maxLogDirSize())
        return;
    // Stored before the signal, because listeners that read the property on it get the value from
    // the store.
    keptForRetry(m_settings->setMaxLogDirSize(bytes), "setMaxLogDirSize");
    emit maxLogDirSizeChanged();
    m_logger->removeOldLogs(bytes);
}

void LogsModel::sendLogFile()
{
    if (!m_networkState->isNetworkAvailable()) {
        m_info->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    QHttpMultiPart *upload = LogsInteractor::makeLogFileMultiPart(m_logger->currentLogFileName());
    const QVariantMap query = LogsInteractor::makeLogQueryMap();
    m_info->showBusyIndicatorUi();
    // The callbacks capture this pointer rather than the model, so the pointed-to object must live
    // until the upload ends.
    InfoConnectionsModel *info = m_info;
    m_logs->sendLogFile(
        upload, query,
        [info] {
            info->hideBusyIndicatorUi();
            info->showInfoMessageUi(tr("Логи успешно отправлены."));
        },
        [info](const QString &message) {
            info->hideBusyIndicatorUi();
            info->showErrorMessageUi(message);
        });
}

void LogsModel::deleteLogs()
{
    // Writing is off while the folder is removed. If it was on, enableLogChanged goes out twice,
    // otherwise not at all.
    const bool wasOn = enableLog();
    setEnableLog(false);
    m_filePaths->removeLogs();
    m_info->showInfoMessageUi(tr("Логи успешно удалены."));
    setEnableLog(wasOn);
}
