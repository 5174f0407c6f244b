#include "WriteTrackComponentViewModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "device/position/GeoManager.h"
#include "engine/answers/geo/TrackAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/components/ComponentsViewModel.h"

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
    if (!m_interactor->saveAnsweredTrackPoint(key, point)) {
        // Nothing new is stored: the page draws the kept fix, and the answer is saved with the next one.
        reportPointsNotStored();
        reloadPoints();
        return;
    }
    m_toldPointsNotStored = false;
    reloadPoints();
    // A track resumed at a start, or recording for a task while another one is open, has its execution not loaded:
    // its answer is saved with the fixes once its task is opened; the point itself is stored and goes with the send.
    if (!isOwnExecutionLoaded()) {
        qInfo() << "The execution of track" << key << "is not open: the point is stored, its answer saved later";
        return;
    }
    if (!onlySaveToDb())
        qWarning() << "The track answer of" << key << "was not stored with its new point";
}

bool WriteTrackComponentViewModel::isOwnExecutionLoaded() const
{
    int loaded = 0;
    return m_interactor->currentExecutionId(loaded) && loaded == m_componentItem.key.executionId;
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
    // A clear drops the kept fixes with the stored ones.
    if (!m_clearing)
        storeKeptPoints();
    answer->points = m_points;
    return BaseEditComponentViewModel::onlySaveToDb();
}

bool WriteTrackComponentViewModel::clearComponentItem()
{
    const QSharedPointer<Answer> answer = m_componentItem.answer;
    const QList<TrackPoint> points = m_points;
    // A display track stays one: its kind decides which view model the list builds for it.
    if (componentType() == Answer::Track)
        m_componentItem.answer = QSharedPointer<Answer>(new TrackAnswer(QList<TrackPoint>()));
    else
        m_componentItem.answer = QSharedPointer<Answer>(new WriteTrackAnswer(QList<TrackPoint>()));
    if (m_interactor->hasActiveTrack(m_componentItem.key)) {
        endRecording();
        setIsTrackRecording(false);
    } else {
        qInfo() << "Track is stopped already";
    }
    m_points.clear();
    // The stored points go with the stored answer: what is sent afterwards has no point of this track.
    m_clearing = true;
    m_clearStored = false;
    QPointer<WriteTrackComponentViewModel> self(this);
    const bool cleared = BaseEditComponentViewModel::clearComponentItem();
    if (!self)
        return cleared;
    m_clearing = false;
    if (!m_clearStored) {
        // The storage kept the track: so does the page, and a later clear tries again.
        m_componentItem.answer = answer;
        m_points = points;
    } else {
        m_toldPointsNotStored = false;
    }
    emit pointsCountChanged();
    emit answerLiveDataChanged();
    return cleared;
}

bool WriteTrackComponentViewModel::storeAnswer()
{
    if (!m_clearing)
        return BaseEditComponentViewModel::storeAnswer();
    m_clearStored = m_interactor->clearTrackAnswer(m_componentItem.key, m_componentItem.answer);
    return m_clearStored;
}

void WriteTrackComponentViewModel::storeKeptPoints()
{
    if (m_interactor->storeKeptTrackPoints(m_componentItem.key))
        m_toldPointsNotStored = false;
    else
        reportPointsNotStored();
}

void WriteTrackComponentViewModel::reportPointsNotStored()
{
    if (m_toldPointsNotStored || !m_componentsViewModel)
        return;
    m_toldPointsNotStored = true;
    m_componentsViewModel->showErrorMessage(
        tr("Точки трека не удаётся сохранить на устройстве: новые точки хранятся в памяти до сохранения. "
           "Проверьте свободное место."));
}

void WriteTrackComponentViewModel::endRecording()
{
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showSystemNotification(tr("Запись трека завершена"));
    stopRecording();
}

void WriteTrackComponentViewModel::stopRecording()
{
    // The points are stored apart from the answer, which stays in the component: the track's next save stores
    // it closed (a stop and a clear save it right after, and tell the page when that save is refused).
    if (!m_interactor->stopTrack(m_componentItem.key))
        qWarning() << "The closed answer of the track" << m_componentItem.key << "waits for its next save";
}

void WriteTrackComponentViewModel::setIsTrackRecording(bool value)
{
    m_isTrackRecording = value;
    if (value) {
        if (m_infoConnectionsModel)
            m_infoConnectionsModel->showSystemNotification(tr("Запись трека"));
        m_interactor->resumeTrack(m_componentItem.key, this);
    } else {
        stopRecording();
    }
    emit isTrackRecordingChanged(value);
}

void WriteTrackComponentViewModel::reloadPoints()
{
    // The fixes the storage refused come after the stored ones: they were taken after them.
    m_points = m_interactor->getAnsweredTrackPoints(m_componentItem.key)
        + m_interactor->keptTrackPoints(m_componentItem.key);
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
    storeKeptPoints();
    answer->points = m_points;
    // The list's patch after the save may delete this object.
    QPointer<WriteTrackComponentViewModel> self(this);
    // A refused save has told the page; the points stay stored or kept for the next save.
    if (!saveAndNotifyList())
        qWarning() << "The track answer of" << m_componentItem.key << "was not saved";
    return !self.isNull();
}

WriteTrackAnswer *WriteTrackComponentViewModel::trackAnswer() const
{
    const int type = componentType();
    if (type != Answer::WriteTrack && type != Answer::Track)
        return nullptr;
    return static_cast<WriteTrackAnswer *>(m_componentItem.answer.data());
}
