#pragma once

#include "model/content/answers/TrackPoint.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QMap>

#include <utility>

class IGeoTrackModel;
class LocalStorage;
class SettingsStore;
class TaskRepository;
class TrackManager;
class TrackRecordingState;

/** The track recordings of answers: their start and stop, the fixes they take and those the storage refused. */
class TrackRecordings
{
public:
    TrackRecordings(TrackRecordingState *trackRecordingState, TrackManager *trackManager, LocalStorage *storage,
                    SettingsStore *settings, TaskRepository *tasks);

    bool hasActiveTrack(const ComponentIdItem &key) const;
    bool isTrackRecording(int executionId) const;
    /** Whether a route of any execution is recording. */
    bool isAnyTrackRecording() const;
    /** The tracks marked recording, of every execution. */
    QList<ComponentIdItem> recordingTracks() const;
    /** A new track of the key, without the points of the one before; false, with nothing started, when they stay. */
    [[nodiscard]] bool startTrack(const ComponentIdItem &key);
    void resumeTrack(const ComponentIdItem &key, IGeoTrackModel *trackModel);
    /** Stops the key's track; false when its closed answer was not stored (the points stay stored). */
    [[nodiscard]] bool stopTrack(const ComponentIdItem &key);
    /** For a track model that goes away: the key's recording state stays, only its subscription ends. */
    void unsubscribeTrack(const ComponentIdItem &key, const IGeoTrackModel *trackModel);
    void stopRecordingAllTracks();
    /** What TrackRecordingState::endUnnamedRecording promises. */
    bool endUnnamedRecording();
    void onCoordinateChanged(const std::pair<double, double> &position, double accuracy);
    QList<TrackPoint> getAnsweredTrackPoints(const ComponentIdItem &key) const;
    /** The stored points and those kept in memory; false, with both kept, when the stored ones stay. */
    [[nodiscard]] bool deleteAnsweredTrackPoints(const ComponentIdItem &key);
    /** The stored route of the key's task. */
    QList<TrackPoint> getTrackPoints(const ComponentIdItem &key) const;
    /** A recorded fix, stored after the fixes of the key that memory keeps; false when it is kept with them. */
    [[nodiscard]] bool saveAnsweredTrackPoint(const ComponentIdItem &key, const TrackPoint &point);
    /** Stores the fixes memory keeps for the key; false when they are still kept. */
    [[nodiscard]] bool storeKeptTrackPoints(const ComponentIdItem &key);
    /** Stores the kept fixes of every track of the execution; false when some are still kept. */
    [[nodiscard]] bool storeKeptTrackPointsOf(int executionId);
    /** The fixes of the key the storage refused, oldest first. */
    QList<TrackPoint> keptTrackPoints(const ComponentIdItem &key) const { return m_keptTrackPoints.value(key); }
    /** The key's kept fixes are dropped: their stored track is gone. */
    void forgetKeptTrackPoints(const ComponentIdItem &key) { m_keptTrackPoints.remove(key); }

private:
    TrackRecordingState *m_trackRecordingState;
    TrackManager *m_trackManager;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    TaskRepository *m_tasks;
    /** Recorded fixes the storage refused, per track, until stored. */
    QMap<ComponentIdItem, QList<TrackPoint>> m_keptTrackPoints;
};
