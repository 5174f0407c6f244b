#pragma once

#include "viewmodels/components/BaseNumberComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** A whole number typed by the inspector, optionally followed on the page by its unit. */
class IntComponentViewModel : public BaseNumberComponentViewModel
{
    Q_OBJECT

public:
    IntComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                          TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                          TaskStateManager *taskStateManager);

    /** The factory's maker: the stored number in base 10, the null text without one. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

public slots:
    /** Saves at once; the stored value is that of answerLiveData, which the page writes first. */
    void onTextChanged(const QString &s);

protected:
    void buildAnswer(Reading reading) override;
    QString recordText() const override { return textOf(m_componentItem); }

private:
    static QString textOf(const ComponentItem &item);
};
