#pragma once

#include "viewmodels/components/WriteTrackComponentViewModel.h"

/** A recorded track drawn beside the task's reference route, which is read once at construction. */
class TrackComponentViewModel : public WriteTrackComponentViewModel
{
    Q_OBJECT

public:
    TrackComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QList<TrackPoint> &points,
                            TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                            ComponentsViewModel *componentsViewModel, InfoConnectionsModel *infoConnectionsModel,
                            GeoManager *geoManager);

    /** The factory's maker: the points of the stored track answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    Q_INVOKABLE int outputTrackSize() const { return m_outputTrack.size(); }
    /** 0 outside the route. */
    Q_INVOKABLE double outputTrackLatitude(int index) const;
    Q_INVOKABLE double outputTrackLongitude(int index) const;

private:
    QList<TrackPoint> m_outputTrack;
};
