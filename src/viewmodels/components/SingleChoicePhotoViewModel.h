/*
 * A thin layer over the choice base for lists with photos: the selection logic and the photo
 * lookup stay in the base, and the page reaches the photos through the two invokable methods,
 * since those only forward a row index and a photo number.
 */
#pragma once

#include "viewmodels/components/BaseChoiceViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** One value of a list whose values come with photos. */
class SingleChoicePhotoViewModel : public BaseChoiceViewModel
{
    Q_OBJECT

public:
    SingleChoicePhotoViewModel(const ComponentItem &item, const QuestionPath &path, const QList<int> &answerValues,
                               TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                               TaskStateManager *taskStateManager);

    /** The factory's maker: the ids of the stored answer as integers. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    Q_INVOKABLE QString attachmentPath(int index, int attachmentNumber) const
    {
        return photoPath(index, attachmentNumber);
    }
    Q_INVOKABLE int attachmentCount(int index) const { return photoCount(index); }
    void onCheckedChooser(int pos) override;

public slots:
    void setAnswerLiveData(int index) override;

protected:
    /* Passes this list's own answer type to the base helper; the plain list passes
       Answer::SingleChoice to the same helper. */
    void applyAnswerLiveData() override { applyTo(Answer::SingleChoicePhoto); }
};
