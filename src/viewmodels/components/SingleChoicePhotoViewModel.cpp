/*
 * Forwards a single selection from a photo list to the shared choice base, which holds the
 * selected ids. The factory's integer ids become variants on construction, and after that both the
 * chosen index and the checked position are passed on unchanged.
 */
#include "SingleChoicePhotoViewModel.h"

SingleChoicePhotoViewModel::SingleChoicePhotoViewModel(const ComponentItem &item, const QuestionPath &path,
                                                       const QList<int> &answerValues,
                                                       TaskProgressInteractor *interactor,
                                                       ComponentsViewModel *componentsViewModel,
                                                       TaskStateManager *taskStateManager)
    : BaseChoiceViewModel(item, path, toVariantIds(answerValues), interactor, componentsViewModel, taskStateManager)
{
    setObjectName(QStringLiteral("SingleChoicePhotoViewModel"));
}

BaseComponentViewModel *SingleChoicePhotoViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                           const ComponentViewModelServices &services)
{
    // The ids go in as integers and the constructor's toVariantIds turns them back into variants,
    // the form the base takes for every kind of choice.
    return new SingleChoicePhotoViewModel(item, path, answerIntIds(item), services.taskProgressInteractor,
                                          services.componentsViewModel, services.taskStateManager);
}

void SingleChoicePhotoViewModel::setAnswerLiveData(int index)
{
    chooseOnly(index);
}

void SingleChoicePhotoViewModel::onCheckedChooser(int pos)
{
    markOnly(pos);
}
