#include "BaseEditComponentViewModel.h"

#include "viewmodels/components/ComponentsViewModel.h"

#include <QDebug>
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

void BaseEditComponentViewModel::takeComponentItem(const ComponentItem &item)
{
    // A new record ends the editing, and the state the editing gave with it.
    if (m_isEditing)
        m_givenState = AnsweredState::None;
    m_isEditing = false;
    BaseComponentViewModel::takeComponentItem(item);
}

bool BaseEditComponentViewModel::clearComponentItem()
{
    ComponentsViewModel *list = m_componentsViewModel;
    const ComponentIdItem key = m_componentItem.key;
    m_deferGraphRebuild = true;
    const bool stored = onlySaveToDb();
    m_deferGraphRebuild = false;
    if (!stored) {
        qWarning() << "The cleared answer of" << key << "was not stored";
        return false;
    }
    // The list's patch may delete this object (a component that the cleared answer hides).
    QPointer<BaseEditComponentViewModel> self(this);
    const bool conditionsStored = list->onComponentSaved(key);
    list->rebuildTaskGraphAfterPatch(key);
    // What the field shows now is the emptied answer stored.
    if (self)
        markStored();
    if (!conditionsStored)
        return false;
    if (self)
        emit saved();
    return true;
}

void BaseEditComponentViewModel::save()
{
    // A refused save has told the page; the answer stays in the record for the next one.
    if (!saveAndAnnounce())
        qWarning() << "The answer of" << m_componentItem.key << "was not saved";
}

bool BaseEditComponentViewModel::saveAndAnnounce()
{
    setIsEditing(false);
    QPointer<BaseEditComponentViewModel> self(this);
    if (!saveAndNotifyList())
        return false;
    if (!self)
        return true;
    emit saved();
    return true;
}

bool BaseEditComponentViewModel::onlySaveToDb()
{
    setIsEditing(false);
    if (!saveWithStates())
        return false;
    markStored();
    return true;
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
