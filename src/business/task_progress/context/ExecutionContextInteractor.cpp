#include "ExecutionContextInteractor.h"

#include <QDebug>

ExecutionContextInteractor::ExecutionContextInteractor(ExecutionContext *context)
    : m_context(context)
{
}

QList<ChainProgressItem> &ExecutionContextInteractor::chains()
{
    return m_context->chains;
}

QList<ComponentPath> &ExecutionContextInteractor::chainManagerStack()
{
    return m_context->chainManagerStack;
}

void ExecutionContextInteractor::clearChainManagerStack()
{
    m_context->chainManagerStack.clear();
}

void ExecutionContextInteractor::setExecutionId(const boost::optional<int> &executionId)
{
    m_context->executionId = executionId;
}

boost::optional<int> ExecutionContextInteractor::executionId() const
{
    return m_context->executionId;
}

void ExecutionContextInteractor::setSExecutionId(const boost::optional<QString> &sExecutionId)
{
    m_context->sExecutionId = sExecutionId;
}

boost::optional<QString> ExecutionContextInteractor::sExecutionId() const
{
    return m_context->sExecutionId;
}

void ExecutionContextInteractor::setExtraId(const boost::optional<QString> &extraId)
{
    m_context->extraId = extraId;
}

boost::optional<QString> ExecutionContextInteractor::extraId() const
{
    return m_context->extraId;
}

void ExecutionContextInteractor::setTaskSource(const QString &taskSource)
{
    m_context->taskSource = taskSource;
}

QString ExecutionContextInteractor::taskSource() const
{
    return m_context->taskSource;
}

void ExecutionContextInteractor::setTaskType(const QString &taskType)
{
    m_context->taskType = taskType;
}

QString ExecutionContextInteractor::taskType() const
{
    return m_context->taskType;
}

void ExecutionContextInteractor::setPosition(int chainIndex, int questionIndex)
{
    m_context->chainIndex = chainIndex;
    m_context->questionIndex = questionIndex;
}

int ExecutionContextInteractor::chainIndex() const
{
    return m_context->chainIndex;
}

int ExecutionContextInteractor::questionIndex() const
{
    return m_context->questionIndex;
}

bool ExecutionContextInteractor::isExecutedTask() const
{
    return m_context->taskType == QLatin1String("executed");
}

QuestionPath ExecutionContextInteractor::currentQuestionPath() const
{
    if (!m_context->chainManagerStack.isEmpty())
        return m_context->chainManagerStack.last().question;
    if (!m_context->executionId) {
        qWarning() << "No execution is open: no current question";
        return QuestionPath();
    }
    const int chainIndex = m_context->chainIndex;
    const int questionIndex = m_context->questionIndex;
    if (chainIndex < 0 || chainIndex >= m_context->chains.size()) {
        qWarning() << "Chain index out of range:" << chainIndex;
        return QuestionPath();
    }
    const ChainProgressItem &chain = m_context->chains.at(chainIndex);
    if (questionIndex < 0 || questionIndex >= chain.questions.size()) {
        qWarning() << "Question index out of range:" << questionIndex;
        return QuestionPath();
    }
    const QuestionProgressItem &question = chain.questions.at(questionIndex);
    return QuestionPath(VertexKey(*m_context->executionId, 0), VertexKey(chain.id, chain.answeredPosition),
                        VertexKey(question.questionId, question.answeredPosition));
}
