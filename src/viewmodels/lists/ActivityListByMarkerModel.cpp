/*
 * Narrows the activity list to the activities that have an object under the chosen map marker.
 * update() and updateMarkers() build a filter from m_markerId and leave it to the base class,
 * whose next reset applies it once and drops it, so it has to be set again before each reset that
 * should narrow the rows. An id of -1 keeps the rows whole.
 */
#include "ActivityListByMarkerModel.h"

#include <algorithm>

ActivityListByMarkerModel::ActivityListByMarkerModel(InfoConnectionsModel *infoConnectionsModel,
                                                     NetworkStateInteractor *networkStateInteractor,
                                                     GlobalRouter *router,
                                                     ProgressActivitiesListInteractor *activitiesInteractor,
                                                     ActivityModel *activityModel, SettingsStore *settingsStore,
                                                     QObject *parent)
    : ActivitiesListModel(infoConnectionsModel, networkStateInteractor, router, activitiesInteractor, activityModel,
                          settingsStore, parent)
{
}

void ActivityListByMarkerModel::setMarkerFilter()
{
    const int markerId = m_markerId;
    m_pendingListFilter = [markerId](QList<ServerActivityData> &activities) {
        if (markerId == -1)
            return;
        // With marker 3, an activity with objects under 3 and 5 stays and one with only 5 goes.
        // One without objects goes too, since none_of is true for an empty list.
        activities.erase(std::remove_if(activities.begin(), activities.end(),
                                        [markerId](const ServerActivityData &activity) {
                                            return std::none_of(activity.objects.cbegin(), activity.objects.cend(),
                                                                [markerId](const ServerObjectData &object) {
                                                                    return object.markerId == markerId;
                                                                });
                                        }),
                         activities.end());
    };
}

void ActivityListByMarkerModel::update()
{
    setMarkerFilter();
    ActivitiesListModel::update();
}

void ActivityListByMarkerModel::forgetSignedInData()
{
    m_markerId = -1;
    ActivitiesListModel::forgetSignedInData();
}

void ActivityListByMarkerModel::resetMarkerId(QString markerId)
{
    // Cleared before the load, which ends in update() and would filter the new rows by the old id.
    m_markerId = -1;
    if (!markerId.isEmpty())
        searchActivitiesPage(markerId);
    else
        loadAllActivities();
}

void ActivityListByMarkerModel::updateMarkers()
{
    // activitiesUpdated isn't emitted on this path, so those who draw markers from the rows aren't
    // told of the narrowed list.
    setMarkerFilter();
    resetRows();
    emit resetActivitiesModel();
}
