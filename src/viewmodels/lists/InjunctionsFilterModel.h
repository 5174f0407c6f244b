#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QString>

#include <boost/optional.hpp>

class BaseFilterViewModel;
class InjunctionsListModel;
class SelectableFilterViewModel;

/**
 * The injunction list as the pages show it: violations still to fix first, narrowed by a search text,
 * the execution status, the federal subjects and two date periods. The accepted choice is held in
 * memory for the rest of the run only.
 */
class InjunctionsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int filtersModelsCount READ filtersModelsCount NOTIFY filtersModelsCountChanged)

public:
    enum FilterId {
        StateId = 5,
        SubjectId = 13,
    };

    explicit InjunctionsFilterModel(InjunctionsListModel *source, QObject *parent = nullptr);
    ~InjunctionsFilterModel() override;

    int filtersModelsCount() const { return m_filterModels.size(); }

    Q_INVOKABLE void resetFilterModels();
    /** The sign-in session changed: the search text, the periods and every choice go back to the defaults. */
    void forgetChoices();
    /** Unsets the four dates; the rows change with the next filtering. */
    Q_INVOKABLE void resetDatePeriodFilters();
    Q_INVOKABLE void initFilterModels();
    /** Null, with a warning, for a position outside the list. */
    Q_INVOKABLE BaseFilterViewModel *getFilterModel(int pos);
    Q_INVOKABLE void acceptFilters();
    Q_INVOKABLE QString searchFilter() const { return m_searchText; }
    Q_INVOKABLE void setInjunctionFilter(const QString &newInjunctionFilter);
    // The dates take effect with the next filtering (acceptFilters or a new search text).
    Q_INVOKABLE void setExecutionPeriodFromDate(const QDate &newFromDate) { m_executionFrom = newFromDate; }
    Q_INVOKABLE void setExecutionPeriodToDate(const QDate &newToDate) { m_executionTo = newToDate; }
    Q_INVOKABLE QDate executionPeriodFromDate() const { return m_executionFrom.value_or(QDate()); }
    Q_INVOKABLE QDate executionPeriodToDate() const { return m_executionTo.value_or(QDate()); }
    Q_INVOKABLE void setInjunctionPeriodFromDate(const QDate &newFromDate) { m_injunctionFrom = newFromDate; }
    Q_INVOKABLE void setInjunctionPeriodToDate(const QDate &newToDate) { m_injunctionTo = newToDate; }
    Q_INVOKABLE QDate injunctionPeriodFromDate() const { return m_injunctionFrom.value_or(QDate()); }
    Q_INVOKABLE QDate injunctionPeriodToDate() const { return m_injunctionTo.value_or(QDate()); }
    Q_INVOKABLE void selectInjunction(int index);
    /** Recounts the filters that narrow the list; a method despite its name, the pages call it. */
    Q_INVOKABLE void selectedFiltersCountChanged();
    Q_INVOKABLE int selectedFiltersCount() const { return m_selectedFiltersCount; }
    Q_INVOKABLE BaseFilterViewModel *getStateFilterModel();
    Q_INVOKABLE BaseFilterViewModel *getSubjectFilterModel();
    Q_INVOKABLE void resetSubjectFilterModel();

    /** The capitalised words of a subject name, those the subject filter compares. */
    static QStringList capitalisedWords(const QString &text);

signals:
    void filtersModelsCountChanged(int filtersModelsCount);
    void filtersAccepted();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void restoreSelections();
    SelectableFilterViewModel *selectable(int filterId) const;
    bool matchesSearch(const QModelIndex &index) const;
    bool matchesState(const SelectableFilterViewModel &filter, const QModelIndex &index) const;
    bool matchesSubject(const SelectableFilterViewModel &filter, const QModelIndex &index) const;

    InjunctionsListModel *m_source;
    QList<QSharedPointer<BaseFilterViewModel>> m_filterModels;
    QString m_searchText;
    QMap<int, QList<int>> m_heldSelections;
    boost::optional<QDate> m_executionFrom;
    boost::optional<QDate> m_executionTo;
    boost::optional<QDate> m_injunctionFrom;
    boost::optional<QDate> m_injunctionTo;
    int m_selectedFiltersCount = 0;
};
