#pragma once

#include "viewmodels/components/BaseChoiceViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** Any number of values of a list; each tap adds or removes one. */
class MultiChoiceViewModel : public BaseChoiceViewModel
{
    Q_OBJECT

public:
    MultiChoiceViewModel(const ComponentItem &item, const QuestionPath &path, const QVariantList &answerValues,
                         TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                         TaskStateManager *taskStateManager);

    /** The factory's maker: the ids of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void onCheckedChooser(int pos) override;
    /** The ids in the answer; every tap is applied at once, so saved or not. */
    Q_INVOKABLE int savedAnswerLiveDataSize() const { return savedSize(Answer::MultiChoice); }

public slots:
    void setAnswerLiveData(int index) override;

protected:
    void applyAnswerLiveData() override { applyTo(Answer::MultiChoice); }
};
