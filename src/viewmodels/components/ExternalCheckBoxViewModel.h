#pragma once

#include "viewmodels/components/BaseExternalChoiceViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** Any number of values of a server collection. */
class ExternalCheckBoxViewModel : public BaseExternalChoiceViewModel
{
    Q_OBJECT

public:
    ExternalCheckBoxViewModel(const ComponentItem &item, const QuestionPath &path,
                              const QList<QVariantMap> &answerValues, TaskProgressInteractor *interactor,
                              ComponentsViewModel *componentsViewModel, TaskStateManager *taskStateManager,
                              InfoConnectionsModel *infoConnectionsModel);

    /** The factory's maker: the entries of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void onCheckedChooser(int pos) override;
    /** The entries of the answer; every tap is applied at once, so saved or not. */
    Q_INVOKABLE int savedAnswerLiveDataSize() const;

public slots:
    void setAnswerLiveData(int index) override;

protected:
    void applyAnswerLiveData() override { applyTo(Answer::ExternalCheckBox); }
};
