#pragma once

#include <QList>
#include <QSortFilterProxyModel>

class TaskProgressViewModel;

/**
 * The execution screen's chains narrowed to those, and within a chain to the questions, that are not
 * started, in progress or completed. Flags take effect with acceptFilter().
 */
class TaskProgressFilterViewModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TaskProgressFilterViewModel(TaskProgressViewModel *source, QObject *parent = nullptr);

    Q_INVOKABLE bool allChainsDone() const;

public slots:
    void setToFulfilmentFilter(bool value);
    void setInProgressFilter(bool value);
    void setCompletedFilter(bool value);
    bool toFulfilmentFilter() const;
    bool inProgressFilter() const;
    bool completedFilter() const;
    void acceptFilter();
    void clearFilter();
    /** Keeps the positions of the chain's questions that pass and gives their number. */
    int questionsCount(int chainPosition);
    QList<int> filteredQuestionIndexes() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    /** Whether (done, total) is in one of the states whose flag is set. */
    bool matches(int done, int total) const;
    bool questionMatches(int chainRow, int questionPosition) const;
    void resetOverSource();

    TaskProgressViewModel *m_source;
    QList<int> m_filteredQuestionIndexes;
    bool m_toFulfilmentFilter = false;
    bool m_inProgressFilter = false;
    bool m_completedFilter = false;
};
