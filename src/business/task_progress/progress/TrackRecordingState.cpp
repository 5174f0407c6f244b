/*
 * Keeps the recording marks in the settings store in step with each other: a running flag, a list
 * of recording keys, and one id that isRecording compares with an execution id, where -1 means
 * none. Starting and resuming both end in markRecording, which sets the three marks; finishing,
 * stopping and ending an unnamed recording take them back. The local storage holds the points and
 * the closing answer. No mark is cached in the object, so a query reads the settings anew.
 */
#include "business/task_progress/progress/TrackRecordingState.h"

#include "engine/answers/geo/WriteTrackAnswer.h"
#include "storage/facade/LocalStorage.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>

TrackRecordingState::TrackRecordingState(LocalStorage *storage, SettingsStore *settings)
    : m_storage(storage)
    , m_settings(settings)
{
}

bool TrackRecordingState::startRecording(const ComponentIdItem &key)
{
    // The old points go first, so a failed delete leaves the settings untouched and the caller may
    // try again.
    if (!m_storage->deleteAnsweredTrackPoints(key)) {
        qWarning() << "The earlier track of component" << key.componentId << "stays: no new one is started";
        return false;
    }
    markRecording(key);
    return true;
}

void TrackRecordingState::resumeRecording(const ComponentIdItem &key)
{
    markRecording(key);
}

bool TrackRecordingState::finishRecording(const ComponentIdItem &key)
{
    // The key must leave the list before the loop below, or it would match its own execution and
    // the flag would never be cleared. With two tracks of execution 7 listed, finishing one leaves
    // the other to match.
    m_settings->removeRecordingTrack(key);
    bool executionStillRecording = false;
    for (const ComponentIdItem &recording : m_settings->recordingTracks())
        executionStillRecording = executionStillRecording || recording.executionId == key.executionId;
    // Another track of the same execution keeps recording: the execution stays the recording one.
    if (!executionStillRecording) {
        keptForRetry(m_settings->setTrackRecordingRunning(false), "setTrackRecordingRunning");
        m_settings->setRecordingTrackComponentId(-1);
    }
    // The points stay stored; only the answer that ends the recording is missing.
    if (!m_storage->saveAnswer(key, QSharedPointer<Answer>(new WriteTrackAnswer(QList<TrackPoint>())))) {
        qWarning() << "The end of the track of component" << key.componentId << "was not stored";
        return false;
    }
    return true;
}

void TrackRecordingState::stopAllRecordings()
{
    keptForRetry(m_settings->setTrackRecordingRunning(false), "setTrackRecordingRunning");
    m_settings->clearRecordingTracks();
    m_settings->setRecordingTrackComponentId(-1);
}

bool TrackRecordingState::endUnnamedRecording()
{
    // Needs both signs, the flag set and the list empty. Clearing the flag makes a second call
    // return false.
    if (!m_settings->isTrackRecordingRunning() || !m_settings->recordingTracks().isEmpty())
        return false;
    keptForRetry(m_settings->setTrackRecordingRunning(false), "setTrackRecordingRunning");
    m_settings->setRecordingTrackComponentId(-1);
    return true;
}

bool TrackRecordingState::isRecording(int executionId) const
{
    const int recording = m_settings->recordingTrackComponentId();
    // Without the test for -1, asking about execution -1 would succeed while nothing records.
    return recording != -1 && executionId == recording;
}

bool TrackRecordingState::hasRecording(const ComponentIdItem &key) const
{
    return m_settings->recordingTracks().contains(key);
}

void TrackRecordingState::markRecording(const ComponentIdItem &key)
{
    // Listed once however often it is resumed: one finish must end the track.
    if (!hasRecording(key))
        m_settings->addRecordingTrack(key);
    keptForRetry(m_settings->setTrackRecordingRunning(true), "setTrackRecordingRunning");
    // Takes the execution id, not the component id, because isRecording is asked by execution.
    m_settings->setRecordingTrackComponentId(key.executionId);
}
