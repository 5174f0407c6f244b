/*
 * Declares the single-choice variant of the external choice component, which replaces the base's
 * handling of ticks and of the chosen list.
 */
#pragma once

#include "viewmodels/components/BaseExternalChoiceViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** At most one value of a server collection. */
class ExternalListViewModel : public BaseExternalChoiceViewModel
{
    Q_OBJECT

public:
    ExternalListViewModel(const ComponentItem &item, const QuestionPath &path, const QList<QVariantMap> &answerValues,
                          TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                          TaskStateManager *taskStateManager, InfoConnectionsModel *infoConnectionsModel);

    /** The factory's maker: the entries of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /* Call it before setAnswerLiveData(), which takes the row only if it is ticked. */
    void onCheckedChooser(int pos) override;

public slots:
    void setAnswerLiveData(int index) override;

protected:
    /* The type passed here makes the shared applyTo() work for a list answer, not a check box one. */
    void applyAnswerLiveData() override { applyTo(Answer::ExternalList); }
};
