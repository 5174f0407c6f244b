#pragma once

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/QuestionPath.h"

/** The execution screen's road to the one execution context. */
class ExecutionContextInteractor
{
public:
    explicit ExecutionContextInteractor(ExecutionContext *context);

    QList<ChainProgressItem> &chains();
    QList<ComponentPath> &chainManagerStack();
    void clearChainManagerStack();

    void setExecutionId(const boost::optional<int> &executionId);
    boost::optional<int> executionId() const;
    void setSExecutionId(const boost::optional<QString> &sExecutionId);
    boost::optional<QString> sExecutionId() const;
    void setExtraId(const boost::optional<QString> &extraId);
    boost::optional<QString> extraId() const;
    void setTaskSource(const QString &taskSource);
    QString taskSource() const;
    void setTaskType(const QString &taskType);
    QString taskType() const;

    void setPosition(int chainIndex, int questionIndex);
    int chainIndex() const;
    int questionIndex() const;

    ComponentViewModels *componentViewModels();
    ComponentViewModels *recordingTrackViewModels();

    bool isExecutedTask() const;
    /** Every component view model on screen, in order, updates its error text. */
    void refreshComponentErrors();
    /** The first required, invalid and editable component on screen; -1 when none. */
    int firstInvalidComponentIndex() const;
    /** firstInvalidComponentIndex, but never a component of an executed task: -1 then. */
    int blockingComponentIndex() const;

    /**
     * The innermost chain manager's question once one is entered, else the question at the chain and
     * question indices. Without an execution or with an index out of range: a warning and an empty path.
     */
    QuestionPath currentQuestionPath() const;

private:
    ExecutionContext *m_context;
};
