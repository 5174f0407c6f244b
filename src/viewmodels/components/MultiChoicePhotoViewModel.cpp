/*
 * Lets several values of a list be chosen, starting from the integer ids of the stored answer. The
 * choice base works with variant ids, so the constructor converts the integers before handing them
 * over, and later changes reach that base as positions in the list.
 */
#include "MultiChoicePhotoViewModel.h"

MultiChoicePhotoViewModel::MultiChoicePhotoViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const QList<int> &answerValues, TaskProgressInteractor *interactor,
                                                     ComponentsViewModel *componentsViewModel,
                                                     TaskStateManager *taskStateManager)
    : BaseChoiceViewModel(item, path, toVariantIds(answerValues), interactor, componentsViewModel, taskStateManager)
{
    setObjectName(QStringLiteral("MultiChoicePhotoViewModel"));
}

BaseComponentViewModel *MultiChoicePhotoViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    return new MultiChoicePhotoViewModel(item, path, answerIntIds(item), services.taskProgressInteractor,
                                         services.componentsViewModel, services.taskStateManager);
}

void MultiChoicePhotoViewModel::setAnswerLiveData(int index)
{
    // The argument is one position to toggle, not a whole new answer.
    toggleChosen(index);
}

void MultiChoicePhotoViewModel::onCheckedChooser(int pos)
{
    flipMark(pos);
}
