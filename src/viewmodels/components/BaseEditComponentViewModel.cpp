#include "BaseEditComponentViewModel.h"

#include "viewmodels/components/ComponentsViewModel.h"

#include <QPointer>

BaseEditComponentViewModel::BaseEditComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                       TaskProgressInteractor *interactor,
                                                       ComponentsViewModel *componentsViewModel,
                                                       TaskStateManager *taskStateManager)
    : BaseComponentViewModel(item, path, interactor, taskStateManager, componentsViewModel)
{
}

void BaseEditComponentViewModel::setIsEditing(bool isEditing)
{
    if (m_isEditing == isEditing)
        return;
    m_isEditing = isEditing;
    setState(isEditing ? AnsweredState::InProgress : AnsweredState::None);
    emit isEditingChanged();
}

void BaseEditComponentViewModel::setComponentItem(const ComponentItem &item)
{
    m_isEditing = false;
    BaseComponentViewModel::setComponentItem(item);
}

void BaseEditComponentViewModel::clearComponentItem()
{
    TaskProgressInteractor *interactor = m_interactor;
    const ComponentIdItem key = m_componentItem.key;
    m_deferGraphRebuild = true;
    onlySaveToDb();
    m_deferGraphRebuild = false;
    emit saved();
    // The list's patch may delete this object (a component that the cleared answer hides).
    m_componentsViewModel->onComponentSaved(key);
    rebuildTaskGraph(interactor, key);
}

void BaseEditComponentViewModel::save()
{
    setIsEditing(false);
    QPointer<BaseEditComponentViewModel> self(this);
    if (saveAndNotifyList() && self)
        emit saved();
}

void BaseEditComponentViewModel::onlySaveToDb()
{
    setIsEditing(false);
    saveWithStates();
}

bool BaseEditComponentViewModel::isNeedShowAsReadyToEdit()
{
    if (isReadOnlyLiveData())
        return false;
    return state() != tr("Выполнено");
}

bool BaseEditComponentViewModel::noConfirm()
{
    return m_componentItem.noConfirm;
}

bool BaseEditComponentViewModel::passesSaveCheck(const QString &text, int ownTypeId)
{
    resetShowErrorLiveData();
    return text.isEmpty() || checkAnswer(ownTypeId);
}
