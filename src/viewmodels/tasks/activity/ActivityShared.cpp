/*
 * Gives the activity's loads one way to show progress and failure, keeping the busy indicator and
 * the error message in step.
 */
#include "ActivityShared.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"

#include <QCoreApplication>
#include <QDebug>

namespace ActivityShared {

void showLoadError(InfoConnectionsModel *info, const QString &message)
{
    qWarning().noquote() << QStringLiteral("Getting activity events error: %1").arg(message);
    info->hideBusyIndicatorUi();
    info->showErrorMessageUi(QCoreApplication::translate("ActivityModel", "Не удалось загрузить события мероприятия"));
}

void showNoNetwork(InfoConnectionsModel *info)
{
    info->hideBusyIndicatorUi();
    info->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
}

bool beginOnlineLoad(InfoConnectionsModel *info, NetworkStateInteractor *network)
{
    // Shown before the check because `showNoNetwork` hides it again. After true it stays visible,
    // so the caller must hide it when the load ends.
    info->showBusyIndicatorUi();
    if (!network->isNetworkAvailable()) {
        showNoNetwork(info);
        return false;
    }
    return true;
}

} // namespace ActivityShared
