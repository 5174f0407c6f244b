#pragma once

#include "model/content/answers/TrackPoint.h"

/** Everything that records a track from the positions the track manager hands out. */
class IGeoTrackModel
{
public:
    virtual ~IGeoTrackModel() = default;

    virtual bool pointsEmpty() const = 0;
    virtual double latitude(int index) const = 0;
    virtual double longitude(int index) const = 0;
    virtual double lastLatitude() const = 0;
    virtual double lastLongitude() const = 0;
    virtual bool isTrackRecording() const = 0;
    virtual int pointsCount() const = 0;
    virtual void addPoint(const TrackPoint &point) = 0;
    /** Drops the points and records anew. */
    virtual void onReplyTrack() = 0;
    virtual void onResumeTrack() = 0;
    virtual void onStopTrack() = 0;
    /** Stops taking points of its own without unsubscribing. */
    virtual void onUpdateDisabled() = 0;
};
