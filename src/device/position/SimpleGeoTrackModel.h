#pragma once

#include "device/track/IGeoTrackModel.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

class GeoManager;
class GlobalRouter;
class InfoConnectionsModel;
class TrackManager;

/**
 * One free-standing track recorded in memory: every position the track manager hands out while it
 * records, and the current position at a fixed interval.
 */
class SimpleGeoTrackModel : public QObject, public IGeoTrackModel
{
    Q_OBJECT

public:
    SimpleGeoTrackModel(std::optional<int> minDistance, std::optional<int> timerInterval, TrackManager *trackManager,
                        GeoManager *geoManager, InfoConnectionsModel *infoModel, GlobalRouter *router);
    ~SimpleGeoTrackModel() override;

public slots:
    void onReplyTrack() override;
    void onResumeTrack() override;
    void onStopTrack() override;
    void onUpdateDisabled() override;

public:
    Q_INVOKABLE bool pointsEmpty() const override { return m_points.isEmpty(); }
    Q_INVOKABLE double latitude(int index) const override;
    Q_INVOKABLE double longitude(int index) const override;
    Q_INVOKABLE double lastLatitude() const override;
    Q_INVOKABLE double lastLongitude() const override;
    Q_INVOKABLE bool isTrackRecording() const override { return m_isRecording && m_trackModelId != -1; }
    Q_INVOKABLE int pointsCount() const override { return m_points.size(); }

    void addPoint(const TrackPoint &point) override;
    /** The recording stops and its points go: they were taken for the account whose sign-in ended. */
    void forgetTrack();

private:
    void addCurrentPosition();

    TrackManager *m_trackManager;
    GeoManager *m_geoManager;
    InfoConnectionsModel *m_infoModel;
    GlobalRouter *m_router;
    QList<TrackPoint> m_points;
    std::optional<int> m_minDistance;
    std::optional<int> m_timerInterval;
    bool m_isRecording = false;
    int m_trackModelId = -1;
    QTimer m_timer;
};
