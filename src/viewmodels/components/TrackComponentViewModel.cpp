#include "TrackComponentViewModel.h"

#include "business/task_progress/answers/geo/TrackAnswer.h"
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
    m_outputTrack = m_interactor->getTrackPoints(m_componentItem.key);
}

BaseComponentViewModel *TrackComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                        const ComponentViewModelServices &services)
{
    const QSharedPointer<WriteTrackAnswer> answer = item.answer.dynamicCast<WriteTrackAnswer>();
    return new TrackComponentViewModel(item, path, answer ? answer->points : QList<TrackPoint>(),
                                       services.taskProgressInteractor, services.taskStateManager,
                                       services.componentsViewModel, services.infoConnectionsModel,
                                       services.geoManager);
}

double TrackComponentViewModel::outputTrackLatitude(int index) const
{
    return index >= 0 && index < m_outputTrack.size() ? m_outputTrack.at(index).latitude : 0;
}

double TrackComponentViewModel::outputTrackLongitude(int index) const
{
    return index >= 0 && index < m_outputTrack.size() ? m_outputTrack.at(index).longitude : 0;
}
