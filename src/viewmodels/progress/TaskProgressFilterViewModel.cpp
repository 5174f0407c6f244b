/*
 * Narrows the chains of a TaskProgressViewModel, and the questions within one chain, by three
 * progress flags. The setters only store a flag; acceptFilter() makes the rows follow it, while
 * questionsCount() reads the flags as they stand. filteredQuestionIndexes() returns what the last
 * questionsCount() call kept, so the count for a chain must be asked first.
 */
#include "TaskProgressFilterViewModel.h"

#include "viewmodels/progress/TaskProgressViewModel.h"

TaskProgressFilterViewModel::TaskProgressFilterViewModel(TaskProgressViewModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
    // Rows are judged again when the source announces changed data, so progress can move a chain
    // in or out without acceptFilter().
    setDynamicSortFilter(true);
}

bool TaskProgressFilterViewModel::allChainsDone() const
{
    return m_source->allChainsDone();
}

void TaskProgressFilterViewModel::setToFulfilmentFilter(bool value)
{
    m_toFulfilmentFilter = value;
}

void TaskProgressFilterViewModel::setInProgressFilter(bool value)
{
    m_inProgressFilter = value;
}

void TaskProgressFilterViewModel::setCompletedFilter(bool value)
{
    m_completedFilter = value;
}

bool TaskProgressFilterViewModel::toFulfilmentFilter() const
{
    return m_toFulfilmentFilter;
}

bool TaskProgressFilterViewModel::inProgressFilter() const
{
    return m_inProgressFilter;
}

bool TaskProgressFilterViewModel::completedFilter() const
{
    return m_completedFilter;
}

void TaskProgressFilterViewModel::acceptFilter()
{
    resetOverSource();
    invalidateFilter();
}

void TaskProgressFilterViewModel::clearFilter()
{
    resetOverSource();
    m_filteredQuestionIndexes.clear();
    m_toFulfilmentFilter = false;
    m_inProgressFilter = false;
    m_completedFilter = false;
    // Invalidated last, when the flags are down, so the rows are judged by the cleared flags.
    invalidateFilter();
}

int TaskProgressFilterViewModel::questionsCount(int chainPosition)
{
    m_filteredQuestionIndexes.clear();
    // chainPosition is a row of the source, not of this proxy: with the first chain filtered out,
    // the proxy's row 0 is the source's row 1.
    const int count = m_source->questionsCount(chainPosition);
    const bool anyFlag = m_toFulfilmentFilter || m_inProgressFilter || m_completedFilter;
    for (int question = 0; question < count; ++question) {
        if (!anyFlag || questionMatches(chainPosition, question))
            m_filteredQuestionIndexes.append(question);
    }
    return m_filteredQuestionIndexes.size();
}

QList<int> TaskProgressFilterViewModel::filteredQuestionIndexes() const
{
    return m_filteredQuestionIndexes;
}

// A chain stays if one of its questions matches or if its own counts do: with the completed flag,
// a chain at 2 of 5 stays when one question in it is at 1 of 1.
bool TaskProgressFilterViewModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_toFulfilmentFilter && !m_inProgressFilter && !m_completedFilter)
        return true;
    const QModelIndex chain = m_source->index(sourceRow, 0, sourceParent);
    const int done = chain.data(TaskProgressViewModel::DoneCountRole).toInt();
    // For a chain without a total of its own the source gives the number of chains, so with 0 done
    // it counts as not started.
    const int total = chain.data(TaskProgressViewModel::TotalCountRole).toInt();
    const int questions = m_source->questionsCount(sourceRow);
    for (int question = 0; question < questions; ++question) {
        if (questionMatches(sourceRow, question))
            return true;
    }
    return matches(done, total);
}

bool TaskProgressFilterViewModel::matches(int done, int total) const
{
    // With a total of 4, 0 done is not started, 1 to 3 is in progress and 4 is completed. A
    // question with a total of 0 is in none of these states.
    const bool toFulfilment = done == 0 && total > 0;
    const bool inProgress = done > 0 && done < total;
    const bool completed = done == total && total > 0;
    return (m_toFulfilmentFilter && toFulfilment) || (m_inProgressFilter && inProgress)
        || (m_completedFilter && completed);
}

bool TaskProgressFilterViewModel::questionMatches(int chainRow, int questionPosition) const
{
    const QModelIndex chain = m_source->index(chainRow, 0);
    const QuestionPath path(VertexKey(m_source->executionId()),
                            VertexKey(chain.data(TaskProgressViewModel::IdRole).toInt(),
                                      chain.data(TaskProgressViewModel::AnsweredPositionRole).toInt()),
                            VertexKey(m_source->getQuestionId(chainRow, questionPosition),
                                      m_source->getQuestionAnsweredPosition(chainRow, questionPosition)));
    return matches(m_source->questionDoneCount(path), m_source->questionTotalCount(path));
}

void TaskProgressFilterViewModel::resetOverSource()
{
    // Setting the same source again inside a reset makes views drop their rows and read them anew.
    beginResetModel();
    setSourceModel(m_source);
    endResetModel();
}
