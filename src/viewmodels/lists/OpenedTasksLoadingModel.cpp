/*
 * Decides whether a map position is worth fetching tasks for and, if so, passes it to one
 * interactor, which answers through callbacks. The position is compared with the last location the
 * other interactor holds, so no place is kept here. The busy indicator goes up before that
 * decision and comes down when the refresh is skipped, completes or fails.
 */
#include "OpenedTasksLoadingModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/tasks/ITasksProgressListInteractor.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"

#include <QDebug>
#include <QPointer>

#include <cmath>

namespace {
// Degrees of latitude or longitude, and zoom steps.
constexpr double kMinMove = 0.03;
constexpr double kMinZoomChange = 1.0;
} // namespace

OpenedTasksLoadingModel::OpenedTasksLoadingModel(ProgressTasksListInteractor *progressTasksListInteractor,
                                                 ITasksProgressListInteractor *tasksProgressListInteractor,
                                                 InfoConnectionsModel *infoConnectionsModel, QObject *parent)
    : QObject(parent)
    , m_progressTasksListInteractor(progressTasksListInteractor)
    , m_tasksProgressListInteractor(tasksProgressListInteractor)
    , m_infoConnectionsModel(infoConnectionsModel)
{
}

void OpenedTasksLoadingModel::refresh(double latitude, double longitude, double zoom, bool forceRefresh,
                                      bool fromRefreshButton)
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    // Either flag bypasses the distance check. A skipped refresh emits neither signal, so a caller
    // must not wait for one after each call.
    if (!forceRefresh && !fromRefreshButton && !hasMoved(latitude, longitude, zoom)) {
        m_infoConnectionsModel->hideBusyIndicatorUi();
        return;
    }
    qInfo() << "Start refresh tasks.";
    // The place becomes the map's last one once its tasks are stored: a refresh that failed is tried again.
    QPointer<OpenedTasksLoadingModel> self(this);
    // The callbacks hold a QPointer, which turns null once this object is destroyed, so a late
    // reply does nothing. The third one only shows a warning and does not end the refresh.
    m_progressTasksListInteractor->proceedNewLocations(
        latitude, longitude, zoom,
        [self] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            emit self->onRefreshComplete();
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            emit self->onRefreshError(message);
        },
        [self](const QString &kept) {
            if (self)
                self->m_infoConnectionsModel->showWarningMessageUi(kept);
        });
}

bool OpenedTasksLoadingModel::hasMoved(double latitude, double longitude, double zoom) const
{
    double storedLatitude = 0;
    double storedLongitude = 0;
    double storedZoom = 0;
    std::tie(storedLatitude, storedLongitude, storedZoom) = m_tasksProgressListInteractor->lastLocation();
    // From 55.70, 37.60 at zoom 12, a map at 55.72, 37.62 and zoom 12.5 has not moved; zoom 13
    // alone is enough, as that limit is inclusive.
    return std::abs(storedLatitude - latitude) > kMinMove || std::abs(storedLongitude - longitude) > kMinMove
        || std::abs(storedZoom - zoom) >= kMinZoomChange;
}
