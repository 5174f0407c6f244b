/*
 * Ties together three things for each answer's track: its recording state, the subscription that
 * lets positions reach its track model, and its points in storage. Starting marks the state,
 * resuming also subscribes the model, and positions then go to every subscriber through the track
 * manager. Each recorded fix is first queued in m_keptTrackPoints and the whole queue is handed to
 * storage, so a refused write leaves it for the next attempt. The queue lives only in this
 * object's memory.
 */
#include "TrackRecordings.h"

#include "business/task_progress/progress/TrackRecordingState.h"
#include "device/track/TrackManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>

TrackRecordings::TrackRecordings(TrackRecordingState *trackRecordingState, TrackManager *trackManager,
                                 LocalStorage *storage, SettingsStore *settings, TaskRepository *tasks)
    : m_trackRecordingState(trackRecordingState)
    , m_trackManager(trackManager)
    , m_storage(storage)
    , m_settings(settings)
    , m_tasks(tasks)
{
}

bool TrackRecordings::hasActiveTrack(const ComponentIdItem &key) const
{
    return m_trackRecordingState->hasRecording(key);
}

bool TrackRecordings::isTrackRecording(int executionId) const
{
    return m_trackRecordingState->isRecording(executionId);
}

bool TrackRecordings::isAnyTrackRecording() const
{
    return !m_settings->recordingTracks().isEmpty();
}

QList<ComponentIdItem> TrackRecordings::recordingTracks() const
{
    return m_settings->recordingTracks();
}

bool TrackRecordings::startTrack(const ComponentIdItem &key)
{
    // A refused start returns before the kept fixes are dropped, so the earlier track loses
    // nothing.
    if (!m_trackRecordingState->startRecording(key))
        return false;
    // A new track never carries fixes of the one before.
    m_keptTrackPoints.remove(key);
    // A failed mark is only logged: the recording has begun, so the result is still true.
    if (!m_tasks->markTaskInProgress(key.executionId))
        qWarning() << "Task" << key.executionId << "records a track but is not stored as in progress";
    return true;
}

void TrackRecordings::resumeTrack(const ComponentIdItem &key, IGeoTrackModel *trackModel)
{
    m_trackRecordingState->resumeRecording(key);
    if (!m_tasks->markTaskInProgress(key.executionId))
        qWarning() << "Task" << key.executionId << "records a track but is not stored as in progress";
    m_trackManager->subscribeComponent(key, trackModel);
}

bool TrackRecordings::stopTrack(const ComponentIdItem &key)
{
    // The result is held back so that the subscription ends even when the closed answer was not
    // stored. Kept fixes are not flushed here; storeKeptTrackPoints does that.
    const bool closed = m_trackRecordingState->finishRecording(key);
    m_trackManager->unsubscribeComponent(key);
    return closed;
}

void TrackRecordings::unsubscribeTrack(const ComponentIdItem &key, const IGeoTrackModel *trackModel)
{
    m_trackManager->unsubscribeComponent(key, trackModel);
}

bool TrackRecordings::endUnnamedRecording()
{
    return m_trackRecordingState->endUnnamedRecording();
}

void TrackRecordings::stopRecordingAllTracks()
{
    m_trackManager->unsubscribeAllComponents();
    m_trackRecordingState->stopAllRecordings();
}

void TrackRecordings::onCoordinateChanged(const std::pair<double, double> &position, double accuracy)
{
    m_trackManager->addPoint(position, accuracy);
}

QList<TrackPoint> TrackRecordings::getAnsweredTrackPoints(const ComponentIdItem &key) const
{
    return m_storage->getAnsweredTrackPoints(key);
}

bool TrackRecordings::deleteAnsweredTrackPoints(const ComponentIdItem &key)
{
    if (!m_storage->deleteAnsweredTrackPoints(key))
        return false;
    m_keptTrackPoints.remove(key);
    return true;
}

QList<TrackPoint> TrackRecordings::getTrackPoints(const ComponentIdItem &key) const
{
    return m_storage->getTaskTrackPoints(key);
}

bool TrackRecordings::saveAnsweredTrackPoint(const ComponentIdItem &key, const TrackPoint &point)
{
    // Behind the kept ones, so that the stored track stays in the order the fixes were taken.
    m_keptTrackPoints[key].append(point);
    // With fixes A and B kept and C just taken, storage gets A, B, C in one call. Success empties
    // the queue; a refusal keeps all three.
    return storeKeptTrackPoints(key);
}

bool TrackRecordings::storeKeptTrackPoints(const ComponentIdItem &key)
{
    const auto kept = m_keptTrackPoints.constFind(key);
    // No entry means nothing waits, which counts as stored.
    if (kept == m_keptTrackPoints.constEnd())
        return true;
    if (!m_storage->saveRecordedTrackPoints(key, kept.value())) {
        qWarning() << kept->size() << "track points of" << key << "not stored: kept in memory until stored";
        return false;
    }
    // This ends the life of the iterator above, so nothing may read it afterwards.
    m_keptTrackPoints.remove(key);
    return true;
}

bool TrackRecordings::storeKeptTrackPointsOf(int executionId)
{
    bool stored = true;
    // keys() gives a separate list, so storeKeptTrackPoints can remove entries from the map while
    // the loop runs.
    for (const ComponentIdItem &key : m_keptTrackPoints.keys()) {
        // One refused track does not end the loop: the others still get their attempt.
        if (key.executionId == executionId && !storeKeptTrackPoints(key))
            stored = false;
    }
    return stored;
}
