#pragma once

#include "device/position/LocalClock.h"

#include <QList>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QString>

class BaseFilterViewModel;
class BaseTaskListModel;
class FiltersInteractor;
class GeoManager;
class ProgressTasksListInteractor;

/**
 * Sorts and filters the main task list with the filters of the task filter page and a search text;
 * the user's choices are kept in the settings and restored.
 */
class TasksFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int filtersModelsCount READ filtersModelsCount NOTIFY filtersModelsCountChanged)

public:
    /** The proxy's numbering of its filters; 1 and 6 are never built but still honoured. */
    enum FilterId {
        SortingId = 0,
        PriorityId = 1,
        DistanceId = 2,
        ExecBeforeId = 3,
        PlannedId = 4,
        StateId = 5,
        StageId = 6,
        CompletedAtId = 7,
    };

    TasksFilterModel(BaseTaskListModel *sourceModel, ProgressTasksListInteractor *progressTasksListInteractor,
                     FiltersInteractor *filtersInteractor, GeoManager *geoManager, QObject *parent = nullptr);
    ~TasksFilterModel() override;

    int filtersModelsCount() const { return m_filterModels.size(); }

    Q_INVOKABLE void resetFilterModels();
    Q_INVOKABLE void initFilterModels();
    /** Null, with a warning, for a position outside the list. */
    Q_INVOKABLE BaseFilterViewModel *getFilterModel(int pos);
    Q_INVOKABLE void acceptFilters();
    Q_INVOKABLE void setTaskFilter(const QString &newTaskFilter);
    Q_INVOKABLE void setSortType();
    Q_INVOKABLE QString distanceLabel() const;
    Q_INVOKABLE bool showExecuted() const { return m_showExecuted; }
    Q_INVOKABLE void setShowExecuted(bool isExecuted);
    Q_INVOKABLE bool hideOverdue() const { return m_hideOverdue; }
    Q_INVOKABLE void setHideOverdue(bool hideOverdue);

    void updateSourceModel(BaseTaskListModel *model, bool resetSorting);
    /** After the saved filters were cleared: the defaults, in memory only. */
    void resetToDefaults();
    /** How the sort buttons among `filters` order the rows; by name, ascending, when none is chosen. */
    struct SortChoice
    {
        int role;
        Qt::SortOrder order;
        bool chosen;
    };
    static SortChoice sortChoice(const QList<QSharedPointer<BaseFilterViewModel>> &filters, bool showExecuted);
    /** The order "Дате добавления" sorts by: creation time, then start time. */
    static bool creationAndStartLess(const QModelIndex &left, const QModelIndex &right);

    /** The filters, shared with the marker task proxy. */
    const QList<QSharedPointer<BaseFilterViewModel>> &filterModels() const { return m_filterModels; }

    /** Where the proxy reads the local time; tests put in their own. */
    void setClock(const LocalClock &clock) { m_clock = clock; }
    /** The local time the filters are tested at; the marker proxy and the map test at the same. */
    QDateTime currentTime() const { return m_clock(); }

signals:
    void filtersModelsCountChanged(int filtersModelsCount);
    void filtersAccepted();
    void showExecutedChanged();
    void hideOverdueChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void restoreFilters();
    void saveFilters();

    BaseTaskListModel *m_sourceModel;
    ProgressTasksListInteractor *m_progressTasksListInteractor;
    FiltersInteractor *m_filtersInteractor;
    GeoManager *m_geoManager;
    QList<QSharedPointer<BaseFilterViewModel>> m_filterModels;
    QString m_searchText;
    bool m_showExecuted;
    bool m_hideOverdue;
    LocalClock m_clock = systemLocalTime;
};
