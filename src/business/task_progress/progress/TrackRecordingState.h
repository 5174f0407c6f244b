#pragma once

#include "model/content/attachments/ComponentIdItem.h"

class LocalStorage;
class MapModel;
class SettingsStore;

/**
 * Which track components of an execution are recording, kept in the settings store; starting clears
 * the stored points of a track, finishing closes its answer.
 */
class TrackRecordingState
{
public:
    TrackRecordingState(LocalStorage *storage, SettingsStore *settings);

    /** Set once the view models exist; nothing here uses it. */
    void setMapModel(MapModel *mapModel) { m_mapModel = mapModel; }

    /**
     * Drops the points stored for the key before recording anew; false, with nothing started, when they stay:
     * a new track never starts on top of the old one.
     */
    [[nodiscard]] bool startRecording(const ComponentIdItem &key);
    /** Goes on with the points already stored; a key already recording stays listed once. */
    void resumeRecording(const ComponentIdItem &key);
    /**
     * Stops the key's track and stores its answer closed; recording of the execution stops only when
     * none of its tracks is left recording. The track is stopped either way; false when the closed answer
     * was not stored (the points stay stored).
     */
    [[nodiscard]] bool finishRecording(const ComponentIdItem &key);
    void stopAllRecordings();
    /**
     * A recording marked running that names no track: a release that kept the tracks in memory only ended
     * while recording one, and which it was is lost. The mark is cleared; true when there was one.
     */
    bool endUnnamedRecording();

    bool isRecording(int executionId) const;
    bool hasRecording(const ComponentIdItem &key) const;

private:
    void markRecording(const ComponentIdItem &key);

    LocalStorage *m_storage;
    SettingsStore *m_settings;
    MapModel *m_mapModel = nullptr;
};
