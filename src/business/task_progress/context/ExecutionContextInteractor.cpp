/*
 * Gives access to the position in the open execution held by one ExecutionContext and answers
 * questions that combine several of its fields. Plain getters and setters pass straight through,
 * so a change is seen by the next call that reads the context. On top of them, the view models on
 * screen are searched for one that blocks, and currentQuestionPath builds the path of the current
 * question from the manager stack or the stored indexes.
 */
#include "ExecutionContextInteractor.h"

#include <QDebug>

// The methods dereference the context directly, so it must be non-null and stay valid while the
// interactor is used.
ExecutionContextInteractor::ExecutionContextInteractor(ExecutionContext *context)
    : m_context(context)
{
}

// Hands out the context's own list: edits through the reference take effect at once, and removing
// chains can put the stored chain index out of range.
QList<ChainProgressItem> &ExecutionContextInteractor::chains()
{
    return m_context->chains();
}

QList<ComponentPath> &ExecutionContextInteractor::chainManagerStack()
{
    return m_context->chainManagerStack();
}

// With the stack empty, currentQuestionPath goes back to the chain and question indexes.
void ExecutionContextInteractor::clearChainManagerStack()
{
    m_context->chainManagerStack().clear();
}

void ExecutionContextInteractor::setExecutionId(const boost::optional<int> &executionId)
{
    m_context->setExecutionId(executionId);
}

boost::optional<int> ExecutionContextInteractor::executionId() const
{
    return m_context->executionId();
}

void ExecutionContextInteractor::setSExecutionId(const boost::optional<QString> &sExecutionId)
{
    m_context->setSExecutionId(sExecutionId);
}

boost::optional<QString> ExecutionContextInteractor::sExecutionId() const
{
    return m_context->sExecutionId();
}

void ExecutionContextInteractor::setExtraId(const boost::optional<QString> &extraId)
{
    m_context->setExtraId(extraId);
}

boost::optional<QString> ExecutionContextInteractor::extraId() const
{
    return m_context->extraId();
}

void ExecutionContextInteractor::setTaskSource(const QString &taskSource)
{
    m_context->setTaskSource(taskSource);
}

QString ExecutionContextInteractor::taskSource() const
{
    return m_context->taskSource();
}

void ExecutionContextInteractor::setTaskType(const QString &taskType)
{
    m_context->setTaskType(taskType);
}

QString ExecutionContextInteractor::taskType() const
{
    return m_context->taskType();
}

// The indexes are stored as given; their range is checked when currentQuestionPath reads them.
void ExecutionContextInteractor::setPosition(int chainIndex, int questionIndex)
{
    m_context->setPosition(chainIndex, questionIndex);
}

int ExecutionContextInteractor::chainIndex() const
{
    return m_context->chainIndex();
}

int ExecutionContextInteractor::questionIndex() const
{
    return m_context->questionIndex();
}

// The match is exact and case-sensitive, so an empty type counts as not executed.
bool ExecutionContextInteractor::isExecutedTask() const
{
    return m_context->taskType() == QLatin1String("executed");
}

ComponentViewModels *ExecutionContextInteractor::componentViewModels()
{
    return m_context->componentViewModels();
}

ComponentViewModels *ExecutionContextInteractor::recordingTrackViewModels()
{
    return m_context->recordingTrackViewModels();
}

// Covers the question on screen only; tracks in the recording list are not updated.
void ExecutionContextInteractor::refreshComponentErrors()
{
    for (const std::unique_ptr<IComponentViewModel> &viewModel : *m_context->componentViewModels())
        viewModel->updateErrorMessage();
}

int ExecutionContextInteractor::firstInvalidComponentIndex() const
{
    const ComponentViewModels &viewModels = *m_context->componentViewModels();
    for (size_t i = 0; i < viewModels.size(); ++i) {
        const IComponentViewModel &viewModel = *viewModels.at(i);
        // All three tests must agree: with an optional invalid component at 0, a read-only live
        // one at 1 and a required invalid one at 2, the result is 2.
        if (viewModel.isRequired() && !viewModel.isValid() && !viewModel.isReadOnlyLiveData())
            return static_cast<int>(i);
    }
    return -1;
}

// An executed task is never blocked, whatever its components hold.
int ExecutionContextInteractor::blockingComponentIndex() const
{
    return isExecutedTask() ? -1 : firstInvalidComponentIndex();
}

QuestionPath ExecutionContextInteractor::currentQuestionPath() const
{
    const ExecutionContext &context = *m_context;
    // An entered chain manager takes precedence: the innermost one decides, and neither the
    // execution id nor the indexes are looked at.
    if (!context.chainManagerStack().isEmpty())
        return context.chainManagerStack().last().question;
    const boost::optional<int> executionId = context.executionId();
    if (!executionId) {
        qWarning() << "No execution is open: no current question";
        return QuestionPath();
    }
    const int chainIndex = context.chainIndex();
    const int questionIndex = context.questionIndex();
    // Must precede at(), which requires a valid index. With no chains, the initial index 0 already
    // fails here and yields a default path.
    if (chainIndex < 0 || chainIndex >= context.chains().size()) {
        qWarning() << "Chain index out of range:" << chainIndex;
        return QuestionPath();
    }
    const ChainProgressItem &chain = context.chains().at(chainIndex);
    if (questionIndex < 0 || questionIndex >= chain.questions.size()) {
        qWarning() << "Question index out of range:" << questionIndex;
        return QuestionPath();
    }
    const QuestionProgressItem &question = chain.questions.at(questionIndex);
    // Keys run from execution to question: execution 12, chain 7 at position 2 and question 30 at
    // position 1 give (12, 0), (7, 2), (30, 1).
    return QuestionPath(VertexKey(*executionId, 0), VertexKey(chain.id, chain.answeredPosition),
                        VertexKey(question.questionId, question.answeredPosition));
}
