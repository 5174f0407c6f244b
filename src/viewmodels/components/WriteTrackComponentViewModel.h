#pragma once

#include "device/track/IGeoTrackModel.h"
#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QList>

#include <boost/optional.hpp>

class GeoManager;
class InfoConnectionsModel;
class WriteTrackAnswer;

/**
 * A GPS track the inspector records on the spot: while subscribed to the track manager every position
 * is stored as a point of the component and saved into its track answer. Recording outlives the view
 * model (the recording state is the interactor's); the next one built for the component goes on.
 */
class WriteTrackComponentViewModel : public BaseEditComponentViewModel, public IGeoTrackModel
{
    Q_OBJECT
    Q_PROPERTY(bool isTrackRecording READ isTrackRecording NOTIFY isTrackRecordingChanged)
    Q_PROPERTY(int pointsCount READ pointsCount NOTIFY pointsCountChanged)

public:
    WriteTrackComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                 const QList<TrackPoint> &points, TaskProgressInteractor *interactor,
                                 TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel,
                                 InfoConnectionsModel *infoConnectionsModel, GeoManager *geoManager);
    /** Gives up the subscription when it is still this object's, so no position reaches a dead one. */
    ~WriteTrackComponentViewModel() override;

    /** The factory's maker: the points of the stored track answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /**
     * The stored and kept points go with the stored answer, recording or not; when the storage refuses,
     * the page is told and keeps the points.
     */
    [[nodiscard]] bool clearComponentItem() override;
    Q_INVOKABLE [[nodiscard]] bool onlySaveToDb() override;

    Q_INVOKABLE bool pointsEmpty() const override { return m_points.isEmpty(); }
    /** 0 outside the list. */
    Q_INVOKABLE double latitude(int index) const override;
    Q_INVOKABLE double longitude(int index) const override;
    /** The last point as of the last reload that found one; 0 before. */
    Q_INVOKABLE double lastLatitude() const override;
    Q_INVOKABLE double lastLongitude() const override;
    bool isTrackRecording() const override { return m_isTrackRecording; }
    int pointsCount() const override { return m_points.size(); }
    /**
     * A new position: stored as a point with its own time, accuracy and speed, whatever the recording flag
     * says. A fix the storage refuses is kept in memory and stored before the next one; the page is told once.
     * The track answer is saved with it only while the component's execution is the one loaded.
     */
    void addPoint(const TrackPoint &point) override;

public slots:
    void onReplyTrack() override;
    void onResumeTrack() override;
    void onStopTrack() override;
    /** Saves and reads as not recording; the subscription stays, so positions are still stored. */
    void onUpdateDisabled() override;

signals:
    void answerLiveDataChanged();
    void lastTrackPointChanged();
    void isTrackRecordingChanged(bool isTrackRecording);
    void pointsCountChanged();

protected:
    bool storeAnswer() override;
    /** The maker of a track kind: the points of the stored track answer go to its constructor. */
    template <typename Kind>
    static BaseComponentViewModel *createTrack(const ComponentItem &item, const QuestionPath &path,
                                               const ComponentViewModelServices &services)
    {
        return new Kind(item, path, storedPoints(item), services.taskProgressInteractor, services.taskStateManager,
                        services.componentsViewModel, services.infoConnectionsModel, services.geoManager);
    }
    /** Latitude or longitude of point `index` of the list; 0 outside it. */
    static double coordinateAt(const QList<TrackPoint> &points, int index, double TrackPoint::*coordinate);

private:
    static QList<TrackPoint> storedPoints(const ComponentItem &item);
    /** Announces the end and stops the key's track. */
    void endRecording();
    /** Stops the key's track; a closed answer the storage refused goes with the track's next save. */
    void stopRecording();
    /** Calls the interactor every time, also with the flag unchanged. */
    void setIsTrackRecording(bool value);
    void reloadPoints();
    /** Puts the points into the track answer and runs the plain save; false when this object is gone. */
    [[nodiscard]] bool saveTrack();
    /** The record's track answer (a display track's too); null for any other answer. */
    WriteTrackAnswer *trackAnswer() const;
    /** Tries again the fixes memory keeps; the page is told when they stay there. */
    void storeKeptPoints();
    /** Once, until the kept fixes are stored. */
    void reportPointsNotStored();
    /** The execution of the component is the one loaded, through which its answer is saved. */
    bool isOwnExecutionLoaded() const;

    InfoConnectionsModel *m_infoConnectionsModel;
    GeoManager *m_geoManager;
    boost::optional<TrackPoint> m_lastTrackPoint;
    QList<TrackPoint> m_points;
    bool m_isTrackRecording = false;
    bool m_toldPointsNotStored = false;
    /** Set while a clear stores its empty answer: the points go in the same unit. */
    bool m_clearing = false;
    bool m_clearStored = false;
};
