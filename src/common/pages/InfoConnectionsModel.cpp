#include "common/pages/InfoConnectionsModel.h"

#include "common/constants/DBusNames.h"
#include "platform/nemo/Notification.h"

#include <QDebug>

InfoConnectionsModel::InfoConnectionsModel(QObject *parent)
    : QObject(parent)
{
    // The kind travels in queued connections and signal spies too.
    qRegisterMetaType<InfoConnectionsModel::MessageType>();
    connect(this, &InfoConnectionsModel::showMessage, this,
            [](const QString &message) { qWarning() << "message:" << message; });
    connect(this, &InfoConnectionsModel::showVksMessage, this,
            [](const QString &message) { qWarning() << "ВКС | message:" << message; });
}

void InfoConnectionsModel::showInfoMessageUi(const QString &message)
{
    emit showMessage(message, INFO);
}

void InfoConnectionsModel::showWarningMessageUi(const QString &message)
{
    emit showMessage(message, WARNING);
}

void InfoConnectionsModel::showErrorMessageUi(const QString &message)
{
    emit showMessage(message, ERROR);
}

void InfoConnectionsModel::showRedErrorMessageUi(const QString &message)
{
    emit showMessage(message, RED_ERROR);
}

void InfoConnectionsModel::showInfoVksMessageUi(const QString &message)
{
    emit showVksMessage(message, INFO);
}

void InfoConnectionsModel::showErrorVksMessageUi(const QString &message)
{
    emit showVksMessage(message, ERROR);
}

void InfoConnectionsModel::showBusyIndicatorUi()
{
    if (m_busyCount != 0) {
        ++m_busyCount;
        return;
    }
    m_isBlockInput = true;
    emit showBusyIndicator();
    emit isBlockInputChanged();
    // Listeners may have called back in while the signals ran.
    ++m_busyCount;
}

void InfoConnectionsModel::hideBusyIndicatorUi()
{
    if (m_busyCount == 1) {
        m_isBlockInput = false;
        emit isBlockInputChanged();
        emit hideBusyIndicator();
        if (m_busyCount > 0)
            --m_busyCount;
    } else if (m_busyCount > 0) {
        --m_busyCount;
    }
}

QVariant InfoConnectionsModel::openAppAction()
{
    // A function-local static is initialised once even by concurrent callers.
    static const QVariant action = Notification::remoteAction(
        QStringLiteral("default"), tr("Open app"), ApplicationDBusNames::service, ApplicationDBusNames::objectPath,
        ApplicationDBusNames::interfaceName, ApplicationDBusNames::wakeUpMethod);
    return action;
}

void InfoConnectionsModel::showSystemNotification(const QString &body)
{
    Notification notification;
    notification.setReplacesId(1);
    notification.setAppName(tr("Телварион"));
    notification.setBody(body);
    notification.setIsTransient(false);
    notification.setItemCount(1);
    notification.setRemoteActions({openAppAction()});
    notification.setUrgency(Notification::Normal);
    notification.publish();
}
