#pragma once

#include "viewmodels/lists/BaseTaskListModel.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QString>

class BaseFilterViewModel;
class FiltersInteractor;
class GeoManager;
class ProgressTasksListInteractor;
class TasksFilterModel;

/**
 * The tasks of one map marker, sorted and filtered with the filters of the main task list; or, once
 * switched over, the marker's activities, all of them. Only the search text is its own.
 */
class TaskByMarkerFiltersModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int filtersModelsCount READ filtersModelsCount NOTIFY filtersModelsCountChanged)

public:
    enum SourceKind { MarkerTasks = 0, MarkerActivities = 1 };

    TaskByMarkerFiltersModel(BaseTaskListModel *taskListByMarkerModel, TasksFilterModel *tasksFilterModel,
                             ProgressTasksListInteractor *progressTasksListInteractor,
                             FiltersInteractor *filtersInteractor, GeoManager *geoManager,
                             QAbstractItemModel *activityListByMarkerModel, QObject *parent = nullptr);
    ~TaskByMarkerFiltersModel() override;

    int filtersModelsCount() const { return m_filterModels.size(); }

    Q_INVOKABLE QString searchFilter() const { return m_searchText; }
    Q_INVOKABLE void resetFilterModels();
    Q_INVOKABLE void initFilterModels();
    /** Null, with a warning, for a position outside the list. */
    Q_INVOKABLE BaseFilterViewModel *getFilterModel(int pos);
    Q_INVOKABLE void acceptFilters();
    Q_INVOKABLE void setTaskFilter(const QString &newTaskFilter);
    Q_INVOKABLE void setSortType();
    Q_INVOKABLE QString distanceLabel() const;
    Q_INVOKABLE void resetActivitiesModel();

    void updateSourceModel(BaseTaskListModel *model, bool resetSorting);
    /** The marker's activity list, once it exists. */
    void setActivityListModel(QAbstractItemModel *model) { m_activityListModel = model; }

    // What the map markers test the tasks with: the main list's filters and switches, this search text.
    QList<QSharedPointer<BaseFilterViewModel>> filterModels() const;
    bool showExecuted() const;
    bool hideOverdue() const;
    BaseTaskListModel::TaskListType activeTaskType() const;
    BaseTaskListModel *taskListModel() const { return m_sourceModel; }
    QDateTime currentTime() const;
    int sourceKind() const { return m_sourceKind; }

signals:
    void filtersModelsCountChanged(int filtersModelsCount);
    void filtersAccepted();
    void searchFilterChanged();
    void searchFiltersAccepted();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    BaseTaskListModel *m_sourceModel;
    ProgressTasksListInteractor *m_progressTasksListInteractor;
    FiltersInteractor *m_filtersInteractor;
    TasksFilterModel *m_tasksFilterModel;
    GeoManager *m_geoManager;
    QPointer<QAbstractItemModel> m_activityListModel;
    QList<QSharedPointer<BaseFilterViewModel>> m_filterModels;
    QString m_searchText;
    SourceKind m_sourceKind = MarkerTasks;
};
