#pragma once

#include <QList>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>

class BaseFilterViewModel;
class FiltersInteractor;
class NotificationsModel;

/**
 * The notification history as the pages show it: grouped into sections, narrowed by four saved
 * radio filters and a search text.
 */
class NotificationsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int filtersModelsCount READ filtersModelsCount NOTIFY filtersModelsCountChanged)
    Q_PROPERTY(int nonDefaultSelectionFiltersCount READ nonDefaultSelectionFiltersCount NOTIFY
                   nonDefaultSelectionFiltersCountChanged)

public:
    /** The proxy's numbering of its filters. */
    enum FilterId { GroupId = 8, UnseenId = 9, TypeId = 10, IsVksId = 11, UpdatedAtId = 12 };

    NotificationsFilterModel(NotificationsModel *sourceModel, FiltersInteractor *filtersInteractor,
                             QObject *parent = nullptr);
    ~NotificationsFilterModel() override;

    int filtersModelsCount() const { return m_filterModels.size(); }

    Q_INVOKABLE int nonDefaultSelectionFiltersCount() const;
    Q_INVOKABLE QString searchFilter() const { return m_searchText; }
    Q_INVOKABLE QString getStringGroupingRole() const;
    Q_INVOKABLE QString getGroupText(const QString &roleName, const QVariant &value) const;
    Q_INVOKABLE void resetFilterModels();
    Q_INVOKABLE void initFilterModels();
    /** Null, with a warning, for a position outside the list. */
    Q_INVOKABLE BaseFilterViewModel *getFilterModel(int pos);
    Q_INVOKABLE void acceptFilters();
    Q_INVOKABLE void setNotificationFilter(const QString &newNotificationFilter);
    /**
     * The sign-in session changed: the search text goes and the choices are those stored now; nothing of what
     * was chosen before is written back.
     */
    void forgetChoices();

signals:
    void filtersModelsCountChanged(int filtersModelsCount);
    void filtersAccepted();
    void nonDefaultSelectionFiltersCountChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void restoreFilters();
    void applyGrouping();
    bool matchesSearch(const QModelIndex &index) const;
    bool matchesFilter(const BaseFilterViewModel &filter, const QModelIndex &index) const;

    NotificationsModel *m_sourceModel;
    FiltersInteractor *m_filtersInteractor;
    QList<QSharedPointer<BaseFilterViewModel>> m_filterModels;
    QString m_searchText;
};
