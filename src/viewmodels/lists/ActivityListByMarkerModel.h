#pragma once

#include "ActivitiesListModel.h"

/**
 * The activities list of the map: an activities list that narrows its rows to the activities with
 * an object at the chosen map marker.
 */
class ActivityListByMarkerModel : public ActivitiesListModel
{
    Q_OBJECT

public:
    ActivityListByMarkerModel(InfoConnectionsModel *infoConnectionsModel,
                              NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                              ProgressActivitiesListInteractor *activitiesInteractor, ActivityModel *activityModel,
                              SettingsStore *settingsStore, QObject *parent = nullptr);

    Q_INVOKABLE void update() override;
    /** No marker is chosen either. */
    void forgetSignedInData() override;
    Q_INVOKABLE void setMarkerId(int markerId) { m_markerId = markerId; }
    /** Takes the current search text: the rows are reloaded for it without a marker. */
    Q_INVOKABLE void resetMarkerId(QString markerId);
    /** Narrows the rows without publishing them, so the map keeps the markers it drew. */
    Q_INVOKABLE void updateMarkers();

private:
    void setMarkerFilter();

    // -1: no marker chosen, every activity stays.
    int m_markerId = -1;
};
