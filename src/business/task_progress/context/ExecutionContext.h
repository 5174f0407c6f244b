#pragma once

#include "business/task_progress/context/IComponentViewModel.h"
#include "business/task_progress/graph/ComponentPath.h"
#include "model/content/answers/ChainProgressItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

#include <memory>
#include <vector>

/** Component view models owned by the context, in screen order. */
using ComponentViewModels = std::vector<std::unique_ptr<IComponentViewModel>>;

/**
 * Where the inspector stands in the open execution: which execution, from which task source, its
 * answered chains, the chain and question on screen and the chain-manager components entered, with
 * the component view models of the question on screen and the recording tracks kept beside them.
 */
class ExecutionContext
{
public:
    QList<ChainProgressItem> &chains() { return m_chains; }
    const QList<ChainProgressItem> &chains() const { return m_chains; }
    void setChains(const QList<ChainProgressItem> &chains) { m_chains = chains; }

    /** Paths of the chain-manager components entered, innermost last. */
    QList<ComponentPath> &chainManagerStack() { return m_chainManagerStack; }
    const QList<ComponentPath> &chainManagerStack() const { return m_chainManagerStack; }

    ComponentViewModels *componentViewModels() { return &m_componentViewModels; }
    /** Track view models kept alive while they record, although their question is no longer shown. */
    ComponentViewModels *recordingTrackViewModels() { return &m_recordingTrackViewModels; }

    /** List type of the opened task, such as "executed". */
    QString taskType() const { return m_taskType; }
    void setTaskType(const QString &taskType) { m_taskType = taskType; }

    boost::optional<int> executionId() const { return m_executionId; }
    void setExecutionId(const boost::optional<int> &executionId) { m_executionId = executionId; }

    /** Set when a platform activity or a notice submission is open. */
    boost::optional<QString> sExecutionId() const { return m_sExecutionId; }
    void setSExecutionId(const boost::optional<QString> &sExecutionId) { m_sExecutionId = sExecutionId; }

    /** The notice key of an open notice submission. */
    boost::optional<QString> extraId() const { return m_extraId; }
    void setExtraId(const boost::optional<QString> &extraId) { m_extraId = extraId; }

    /** "OUR_TASKS", "VASK_ACTIVITIES" or "NOTICES"; empty before any execution is opened. */
    QString taskSource() const { return m_taskSource; }
    void setTaskSource(const QString &taskSource) { m_taskSource = taskSource; }

    int chainIndex() const { return m_chainIndex; }
    int questionIndex() const { return m_questionIndex; }
    void setPosition(int chainIndex, int questionIndex)
    {
        m_chainIndex = chainIndex;
        m_questionIndex = questionIndex;
    }

private:
    QList<ChainProgressItem> m_chains;
    QList<ComponentPath> m_chainManagerStack;
    ComponentViewModels m_componentViewModels;
    ComponentViewModels m_recordingTrackViewModels;
    QString m_taskType;
    boost::optional<int> m_executionId;
    boost::optional<QString> m_sExecutionId;
    boost::optional<QString> m_extraId;
    QString m_taskSource;
    int m_chainIndex = 0;
    int m_questionIndex = 0;
};
