/*
 * Adds a fixed reference route to a recorded track. Recording, storing and the recorded points
 * belong to the base class; the route is a separate list that the page reads point by point
 * through an index.
 */
#include "TrackComponentViewModel.h"

#include "interactors/progress/TaskProgressInteractor.h"

TrackComponentViewModel::TrackComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                 const QList<TrackPoint> &points, TaskProgressInteractor *interactor,
                                                 TaskStateManager *taskStateManager,
                                                 ComponentsViewModel *componentsViewModel,
                                                 InfoConnectionsModel *infoConnectionsModel, GeoManager *geoManager)
    : WriteTrackComponentViewModel(item, path, points, interactor, taskStateManager, componentsViewModel,
                                   infoConnectionsModel, geoManager)
{
    setObjectName(QStringLiteral("TrackComponentViewModel"));
    // The base's reloadPoints does not touch this list, so a route changed later appears only in a
    // newly built view model.
    m_outputTrack = m_interactor->getTrackPoints(m_componentItem.key);
}

BaseComponentViewModel *TrackComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                        const ComponentViewModelServices &services)
{
    return createTrack<TrackComponentViewModel>(item, path, services);
}

double TrackComponentViewModel::outputTrackLatitude(int index) const
{
    // With three points, indexes 0 to 2 give coordinates, while -1 and 3 give 0.
    return coordinateAt(m_outputTrack, index, &TrackPoint::latitude);
}

double TrackComponentViewModel::outputTrackLongitude(int index) const
{
    return coordinateAt(m_outputTrack, index, &TrackPoint::longitude);
}
