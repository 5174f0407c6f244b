#include "WriteTrackComponentViewModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "device/position/GeoManager.h"
#include "engine/answers/geo/TrackAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDebug>
#include <QPointer>

WriteTrackComponentViewModel::WriteTrackComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                           const QList<TrackPoint> &points,
                                                           TaskProgressInteractor *interactor,
                                                           TaskStateManager *taskStateManager,
                                                           ComponentsViewModel *componentsViewModel,
                                                           InfoConnectionsModel *infoConnectionsModel,
                                                           GeoManager *geoManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_geoManager(geoManager)
    , m_points(points)
{
    setObjectName(QStringLiteral("WriteTrackComponentViewModel"));
    // The spacing belongs to the position service and stays after this view model.
    if (m_componentItem.distanceFilter && m_geoManager)
        m_geoManager->setMinDistance(*m_componentItem.distanceFilter);
    bool recording = m_interactor->hasActiveTrack(m_componentItem.key);
    if (m_componentItem.autostart)
        recording = *m_componentItem.autostart;
    setIsTrackRecording(recording);
    reloadPoints();
}

WriteTrackComponentViewModel::~WriteTrackComponentViewModel()
{
    m_interactor->unsubscribeTrack(m_componentItem.key, this);
}

BaseComponentViewModel *WriteTrackComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                             const ComponentViewModelServices &services)
{
    return createTrack<WriteTrackComponentViewModel>(item, path, services);
}

QList<TrackPoint> WriteTrackComponentViewModel::storedPoints(const ComponentItem &item)
{
    const QSharedPointer<WriteTrackAnswer> answer = item.answer.dynamicCast<WriteTrackAnswer>();
    return answer ? answer->points : QList<TrackPoint>();
}

double WriteTrackComponentViewModel::coordinateAt(const QList<TrackPoint> &points, int index,
                                                  double TrackPoint::*coordinate)
{
    return index >= 0 && index < points.size() ? points.at(index).*coordinate : 0;
}

double WriteTrackComponentViewModel::latitude(int index) const
{
    return coordinateAt(m_points, index, &TrackPoint::latitude);
}

double WriteTrackComponentViewModel::longitude(int index) const
{
    return coordinateAt(m_points, index, &TrackPoint::longitude);
}

double WriteTrackComponentViewModel::lastLatitude() const
{
    return m_lastTrackPoint ? m_lastTrackPoint->latitude : 0;
}

double WriteTrackComponentViewModel::lastLongitude() const
{
    return m_lastTrackPoint ? m_lastTrackPoint->longitude : 0;
}

void WriteTrackComponentViewModel::addPoint(const TrackPoint &point)
{
    const ComponentIdItem &key = m_componentItem.key;
    qInfo().noquote() << QStringLiteral("Become new location in Component(%1, %2, %3, %4)")
                             .arg(key.executionId)
                             .arg(key.chainId)
                             .arg(key.questionId)
                             .arg(key.componentId);
    m_interactor->saveAnsweredTrackPoint(key, {point.latitude, point.longitude, double(point.accuracy)},
                                         point.speed);
    reloadPoints();
    onlySaveToDb();
}

void WriteTrackComponentViewModel::onReplyTrack()
{
    qInfo() << "Start writing the new track";
    // The new track never starts on top of the old one.
    if (!m_interactor->deleteAnsweredTrackPoints(m_componentItem.key)) {
        reportNotSaved();
        return;
    }
    m_points.clear();
    if (!saveTrack())
        return;
    onResumeTrack();
}

void WriteTrackComponentViewModel::onResumeTrack()
{
    qInfo() << "Continue writing the track";
    if (m_interactor->hasActiveTrack(m_componentItem.key)) {
        qInfo() << "Track is started already";
        return;
    }
    setIsTrackRecording(true);
    setIsEditing(true);
}

void WriteTrackComponentViewModel::onStopTrack()
{
    qInfo() << "Stop write track";
    if (!m_interactor->hasActiveTrack(m_componentItem.key)) {
        qInfo() << "Track is stopped already";
        return;
    }
    endRecording();
    if (!saveTrack())
        return;
    setIsTrackRecording(false);
    setIsEditing(false);
}

void WriteTrackComponentViewModel::onUpdateDisabled()
{
    if (!saveTrack())
        return;
    m_isTrackRecording = false;
    emit isTrackRecordingChanged(false);
    setIsEditing(false);
}

bool WriteTrackComponentViewModel::onlySaveToDb()
{
    WriteTrackAnswer *answer = trackAnswer();
    if (!answer)
        return false;
    answer->points = m_points;
    return BaseEditComponentViewModel::onlySaveToDb();
}

bool WriteTrackComponentViewModel::clearComponentItem()
{
    m_points.clear();
    emit answerLiveDataChanged();
    // A display track stays one: its kind decides which view model the list builds for it.
    if (componentType() == Answer::Track)
        m_componentItem.answer = QSharedPointer<Answer>(new TrackAnswer(QList<TrackPoint>()));
    else
        m_componentItem.answer = QSharedPointer<Answer>(new WriteTrackAnswer(QList<TrackPoint>()));
    if (!m_interactor->hasActiveTrack(m_componentItem.key)) {
        qInfo() << "Track is stopped already";
        return true;
    }
    endRecording();
    setIsTrackRecording(false);
    return BaseEditComponentViewModel::clearComponentItem();
}

void WriteTrackComponentViewModel::endRecording()
{
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showSystemNotification(tr("Запись трека завершена"));
    m_interactor->stopTrack(m_componentItem.key);
}

void WriteTrackComponentViewModel::setIsTrackRecording(bool value)
{
    m_isTrackRecording = value;
    if (value) {
        if (m_infoConnectionsModel)
            m_infoConnectionsModel->showSystemNotification(tr("Запись трека"));
        m_interactor->resumeTrack(m_componentItem.key, this);
    } else {
        m_interactor->stopTrack(m_componentItem.key);
    }
    emit isTrackRecordingChanged(value);
}

void WriteTrackComponentViewModel::reloadPoints()
{
    m_points = m_interactor->getAnsweredTrackPoints(m_componentItem.key);
    if (!m_points.isEmpty())
        m_lastTrackPoint = m_points.last();
    emit pointsCountChanged();
    emit answerLiveDataChanged();
    emit lastTrackPointChanged();
}

bool WriteTrackComponentViewModel::saveTrack()
{
    WriteTrackAnswer *answer = trackAnswer();
    if (!answer)
        return true;
    answer->points = m_points;
    // The list's patch after the save may delete this object.
    QPointer<WriteTrackComponentViewModel> self(this);
    saveAndNotifyList();
    return !self.isNull();
}

WriteTrackAnswer *WriteTrackComponentViewModel::trackAnswer() const
{
    const int type = componentType();
    if (type != Answer::WriteTrack && type != Answer::Track)
        return nullptr;
    return static_cast<WriteTrackAnswer *>(m_componentItem.answer.data());
}
