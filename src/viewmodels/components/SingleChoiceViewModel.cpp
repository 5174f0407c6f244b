/*
 * Moves the live ids into the component's answer, saves it, then works out the colour and passes
 * the ids on to the conference. The save button and onlySaveToDb are two separate entries into
 * that sequence, and both finish with the notification once there is something to tell. Clearing
 * runs the opposite way: the base clears first, then the chain loses its colour and an empty list
 * is sent.
 */
#include "SingleChoiceViewModel.h"

#include "engine/answers/choice/SingleChoiceAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QPointer>

SingleChoiceViewModel::SingleChoiceViewModel(const ComponentItem &item, const QuestionPath &path,
                                             const QVariantList &answerValues, TaskProgressInteractor *interactor,
                                             ComponentsViewModel *componentsViewModel,
                                             TaskStateManager *taskStateManager)
    : BaseChoiceViewModel(item, path, answerValues, interactor, componentsViewModel, taskStateManager)
{
    setObjectName(QStringLiteral("SingleChoiceViewModel"));
}

BaseComponentViewModel *SingleChoiceViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                      const ComponentViewModelServices &services)
{
    // A missing answer and an answer of another kind both give null here, and the view model then
    // starts with nothing selected.
    const auto *answer = dynamic_cast<const BaseChoiceAnswer *>(item.answer.data());
    return new SingleChoiceViewModel(item, path, answer ? answer->selectedIds : QVariantList(),
                                     services.taskProgressInteractor, services.componentsViewModel,
                                     services.taskStateManager);
}

void SingleChoiceViewModel::setAnswerLiveData(int index)
{
    chooseOnly(index);
}

void SingleChoiceViewModel::onCheckedChooser(int pos)
{
    markOnly(pos);
}

void SingleChoiceViewModel::applyAnswerLiveData()
{
    applyTo(Answer::SingleChoice);
}

void SingleChoiceViewModel::onSaveButtonClicked()
{
    BaseChoiceAnswer *answer = choiceAnswer();
    if (!answer || answer->typeId() != Answer::SingleChoice)
        return;
    answer->selectedIds = m_answerLiveData;
    // Values, key and interactor are copied before the save, so the final notification can still
    // be sent when this object is gone by then.
    const QVariantList values = m_answerLiveData;
    const ComponentIdItem key = m_componentItem.key;
    TaskProgressInteractor *interactor = m_interactor;
    // The list's patch after the save may delete this object.
    QPointer<SingleChoiceViewModel> self(this);
    BaseEditComponentViewModel::save();
    if (self)
        checkColorSettings();
    interactor->notifyVksAnswerChanged(key, values);
}

bool SingleChoiceViewModel::onlySaveToDb()
{
    applyAnswerLiveData();
    // A refused save ends here, so neither the colours nor the conference get ahead of the
    // storage.
    if (!BaseEditComponentViewModel::onlySaveToDb())
        return false;
    // An empty selection is stored but goes no further from here. The button's path differs: it
    // notifies with an empty list too.
    if (m_answerLiveData.isEmpty())
        return true;
    checkColorSettings();
    m_interactor->notifyVksAnswerChanged(m_componentItem.key, m_answerLiveData);
    return true;
}

bool SingleChoiceViewModel::clearComponentItem()
{
    // Taken before the base's clear so that nothing below it reads a member of this object.
    TaskProgressInteractor *interactor = m_interactor;
    const ComponentIdItem key = m_componentItem.key;
    if (!BaseChoiceViewModel::clearComponentItem())
        return false;
    interactor->updateAnsweredChainColor(key.chainId, key.answeredPosition, key.executionId, QString());
    // The conference's other side clears it too.
    interactor->notifyVksAnswerChanged(key, QVariantList());
    return true;
}

void SingleChoiceViewModel::checkColorSettings()
{
    BaseChoiceAnswer *answer = choiceAnswer();
    if (!answer || answer->typeId() != Answer::SingleChoice || !m_componentItem.colorSettings)
        return;
    const ComponentIdItem &key = m_componentItem.key;
    m_interactor->updateAnswerState(key.chainId, key.answeredPosition, key.executionId);
    // The rules get the live ids and hand the colours back through answer->colors. Without a match
    // the method stops, and neither the rows nor the chain are recoloured here.
    if (!m_interactor->collectAnswers(*m_componentItem.colorSettings, m_answerLiveData, answer->colors))
        return;
    setColors();
    // The chain has one colour, so the first entry is used; an empty result sends an empty string,
    // the same value that clearing uses to remove the colour.
    const QString color = answer->colors.isEmpty() ? QString() : answer->colors.first();
    m_interactor->updateAnsweredChainColor(key.chainId, key.answeredPosition, key.executionId, color);
}

void SingleChoiceViewModel::setColors()
{
    const BaseChoiceAnswer *answer = choiceAnswer();
    if (!answer)
        return;
    for (const QVariant &id : qAsConst(m_answerLiveData)) {
        // The id is looked up as an integer. An id without an entry yields an empty string and no
        // signal, so that row is left as drawn.
        const QString color = answer->colors.value(id.toInt());
        if (!color.isEmpty())
            emit setAnswerColor(id, color);
    }
}
