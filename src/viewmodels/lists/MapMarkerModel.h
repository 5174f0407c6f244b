#pragma once

#include "api/activities/ServerActivityData.h"

#include <QAbstractListModel>
#include <QList>
#include <QSharedPointer>
#include <QString>

class BaseFilterViewModel;
class GeoManager;
class TaskByMarkerFiltersModel;
class TaskListInteractor;
class TaskStateModel;
struct TaskItem;

/**
 * The map markers: the cached tasks of one list type grouped under their marker and filtered like
 * the task list, or one marker per activity object with a point.
 */
class MapMarkerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum MapMarkerRoles {
        MarkerId = Qt::UserRole + 1,
        Latitude,
        Longitude,
        NumberOfTasks,
        IconUrl,
        ActivityObjectName,
    };
    Q_ENUM(MapMarkerRoles)

    /** One marker; `ids` are execution ids of tasks, or activity keys. */
    struct MarkerItem
    {
        int markerId = 0;
        double latitude = 0;
        double longitude = 0;
        QList<int> ids;
        QString icon;
        int priority = 0;
        QString activityObjectName;
    };

    /**
     * The activity list, when given, is connected by its signals `activitiesUpdated(QList<ServerActivityData>)`
     * and `resetActivitiesModel()`.
     */
    MapMarkerModel(TaskListInteractor *taskListInteractor, TaskByMarkerFiltersModel *taskByMarkerFiltersModel,
                   TaskStateModel *taskStateModel, GeoManager *geoManager, QObject *activitiesListModel,
                   QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /** Connects the activity list's two signals to the slots below. */
    void connectActivitiesList(QObject *activitiesListModel);

    Q_INVOKABLE void removeMarkerItems();
    /** The sign-in session changed: no marker, search text or filter of the previous session stays. */
    void forgetSignedInData();
    Q_INVOKABLE void updateExecuted();
    Q_INVOKABLE void updateNew();
    Q_INVOKABLE void updateMy();
    Q_INVOKABLE int rowCounts() const { return m_markers.size(); }
    Q_INVOKABLE double latitude() const;
    Q_INVOKABLE double longitude() const;
    Q_INVOKABLE QString isActual() const;
    /** 0, with a warning, for an index outside the markers. */
    Q_INVOKABLE double markerLatitude(int index) const;
    Q_INVOKABLE double markerLongitude(int index) const;

public slots:
    void onFiltersAccepted();
    void onActivitiesUpdated(const QList<ServerActivityData> &activities);
    void onResetActivitiesModel();

private:
    void rebuildFromTasks(const QList<TaskItem> &tasks);
    void announceRebuilt();
    const MarkerItem *markerAt(int index) const;

    TaskListInteractor *m_taskListInteractor;
    TaskByMarkerFiltersModel *m_taskByMarkerFiltersModel;
    TaskStateModel *m_taskStateModel;
    GeoManager *m_geoManager;
    QObject *m_activitiesListModel = nullptr;
    QList<MarkerItem> m_markers;
    QList<QSharedPointer<BaseFilterViewModel>> m_filterModels;
    QString m_searchText;
    bool m_showExecuted = false;
};
