#include "BaseComponentViewModel.h"

#include "business/task_progress/graph/TaskStateManager.h"

BaseComponentViewModel::BaseComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                               TaskProgressInteractor *interactor,
                                               TaskStateManager *taskStateManager,
                                               ComponentsViewModel *componentsViewModel)
    : m_interactor(interactor)
    , m_taskStateManager(taskStateManager)
    , m_componentsViewModel(componentsViewModel)
    , m_componentItem(item)
    , m_questionPath(path)
    , m_isReadOnly(item.permission != 0)
{
}

bool BaseComponentViewModel::isValid() const
{
    return m_componentItem.isValid();
}

void BaseComponentViewModel::updateErrorMessage()
{
    if (isValid()) {
        resetShowErrorLiveData();
        return;
    }
    QString message = m_componentItem.validation.validationErrorText;
    if (message.isEmpty())
        message = tr("Введенное значение не соответствует правильному шаблону");
    setShowErrorLiveData(message);
}

bool BaseComponentViewModel::isSavedValid() const
{
    if (!m_componentItem.answer || m_componentItem.answer->isEmpty())
        return true;
    return isValid();
}

void BaseComponentViewModel::setComponentItem(const ComponentItem &item)
{
    m_componentItem = item;
    setState(AnsweredState::None);
}

void BaseComponentViewModel::clearComponentItem()
{
    setState(AnsweredState::None);
}

bool BaseComponentViewModel::isRequired() const
{
    return m_componentItem.isRequired;
}

void BaseComponentViewModel::setShowErrorLiveData(const QString &text)
{
    m_showErrorLiveData = text;
    emit showErrorLiveDataChanged();
}

void BaseComponentViewModel::resetShowErrorLiveData()
{
    setShowErrorLiveData(QString());
}

QString BaseComponentViewModel::state() const
{
    return m_taskStateManager->componentStateText(m_questionPath, m_componentItem.key.componentId,
                                                  m_componentItem.key.answeredPosition);
}

int BaseComponentViewModel::componentType() const
{
    return m_componentItem.answer ? m_componentItem.answer->typeId() : -1;
}

VertexState BaseComponentViewModel::componentState() const
{
    return m_taskStateManager->componentState(m_questionPath, m_componentItem.key.componentId,
                                              m_componentItem.key.answeredPosition);
}

void BaseComponentViewModel::setState(AnsweredState state)
{
    m_taskStateManager->setComponentState(m_questionPath, m_componentItem.key.componentId,
                                          m_componentItem.key.answeredPosition, {state, m_isReadOnly});
    emit stateChanged();
}
