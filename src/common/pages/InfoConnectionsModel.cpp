#include "common/pages/InfoConnectionsModel.h"

#include "common/constants/DBusNames.h"
#include "common/pages/EndedSignInWords.h"
#include "platform/nemo/Notification.h"

#include <QDebug>

namespace {

// Every message to the screen goes through here.
void tell(InfoConnectionsModel *model, const QString &message, InfoConnectionsModel::MessageType type, bool vks)
{
    // A request of an ended sign-in tells its end with these words, however a page words its failure: they
    // are not for whoever is signed in now, and what the request did is kept for its own account.
    if (EndedSignInWords::isIn(message)) {
        qInfo() << "A failure of a request of an ended sign-in is not shown";
        return;
    }
    if (vks)
        emit model->showVksMessage(message, type);
    else
        emit model->showMessage(message, type);
}

} // namespace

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
    tell(this, message, INFO, false);
}

void InfoConnectionsModel::showWarningMessageUi(const QString &message)
{
    tell(this, message, WARNING, false);
}

void InfoConnectionsModel::showErrorMessageUi(const QString &message)
{
    tell(this, message, ERROR, false);
}

void InfoConnectionsModel::showRedErrorMessageUi(const QString &message)
{
    tell(this, message, RED_ERROR, false);
}

void InfoConnectionsModel::showInfoVksMessageUi(const QString &message)
{
    tell(this, message, INFO, true);
}

void InfoConnectionsModel::showErrorVksMessageUi(const QString &message)
{
    tell(this, message, ERROR, true);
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
