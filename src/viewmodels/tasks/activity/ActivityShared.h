#pragma once

#include <QList>
#include <QString>

class InfoConnectionsModel;
class NetworkStateInteractor;

// What the parts of an activity's model share: list bounds, the form of the dates shown, the load failures.
namespace ActivityShared {

/** The form of the dates and times an activity's page shows. */
inline const QString dateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm");

template<typename T>
bool inRange(const QList<T> &list, int index)
{
    return index >= 0 && index < list.size();
}

/** Hides the busy indicator and tells that the activity's data could not be loaded. */
void showLoadError(InfoConnectionsModel *info, const QString &message);
/** Hides the busy indicator and tells that there is no network. */
void showNoNetwork(InfoConnectionsModel *info);
/** Shows the busy indicator for a load from the server; false, with it hidden and no network told, offline. */
bool beginOnlineLoad(InfoConnectionsModel *info, NetworkStateInteractor *network);

} // namespace ActivityShared
