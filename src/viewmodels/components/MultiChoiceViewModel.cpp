/*
 * Lets several values of a list be chosen, starting from the ids of the stored answer, which are
 * passed to the choice base as the variants they are. Later changes reach that base as positions
 * in the list.
 */
#include "MultiChoiceViewModel.h"

#include "engine/answers/choice/BaseChoiceAnswer.h"

MultiChoiceViewModel::MultiChoiceViewModel(const ComponentItem &item, const QuestionPath &path,
                                           const QVariantList &answerValues, TaskProgressInteractor *interactor,
                                           ComponentsViewModel *componentsViewModel,
                                           TaskStateManager *taskStateManager)
    : BaseChoiceViewModel(item, path, answerValues, interactor, componentsViewModel, taskStateManager)
{
    setObjectName(QStringLiteral("MultiChoiceViewModel"));
}

BaseComponentViewModel *MultiChoiceViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                     const ComponentViewModelServices &services)
{
    // The cast is to the common choice answer, so the ids of any answer derived from it are taken;
    // a null answer or one of another kind starts the component with nothing chosen.
    const auto *answer = dynamic_cast<const BaseChoiceAnswer *>(item.answer.data());
    return new MultiChoiceViewModel(item, path, answer ? answer->selectedIds : QVariantList(),
                                    services.taskProgressInteractor, services.componentsViewModel,
                                    services.taskStateManager);
}

void MultiChoiceViewModel::setAnswerLiveData(int index)
{
    toggleChosen(index);
}

void MultiChoiceViewModel::onCheckedChooser(int pos)
{
    flipMark(pos);
}
