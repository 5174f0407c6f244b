#pragma once

#include "viewmodels/components/BaseChoiceViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/**
 * One value of a list. The component's colour rules decide a colour for the chosen value, which the
 * page draws and which becomes the stored colour of the answered chain; saved answers go on to the
 * conference the inspector takes part in.
 */
class SingleChoiceViewModel : public BaseChoiceViewModel
{
    Q_OBJECT

public:
    SingleChoiceViewModel(const ComponentItem &item, const QuestionPath &path, const QVariantList &answerValues,
                          TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                          TaskStateManager *taskStateManager);

    /** The factory's maker: the ids of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void onCheckedChooser(int pos) override;
    void onSaveButtonClicked() override;
    /** Evaluates the colour rules for the live answer; a match colours the rows and the chain. */
    Q_INVOKABLE void checkColorSettings();
    Q_INVOKABLE void setColors();

public slots:
    void setAnswerLiveData(int index) override;
    [[nodiscard]] bool onlySaveToDb() override;

protected:
    /** Also removes the answered chain's colour. */
    Q_INVOKABLE [[nodiscard]] bool clearComponentItem() override;
    void applyAnswerLiveData() override;
};
