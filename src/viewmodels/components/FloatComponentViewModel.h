#pragma once

#include "viewmodels/components/BaseNumberComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/**
 * A decimal number typed by the inspector, optionally followed on the page by its unit. The text it
 * is given is tidied (decimal comma to point, one decimal place for a whole number).
 */
class FloatComponentViewModel : public BaseNumberComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool clearValue READ clearValue WRITE setClearValue NOTIFY clearValueChanged)

public:
    FloatComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                            TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                            TaskStateManager *taskStateManager);

    /** The factory's maker: the stored number written exactly, the null text without one. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Emits on every write; empties the text once after clearValue was raised. */
    void setAnswerLiveData(const QString &text) override;
    /** Only stores the flag; the next write of the text empties it. */
    void setClearValue(bool clearValue) { m_clearValue = clearValue; }

public slots:
    bool clearValue() const { return m_clearValue; }

signals:
    void clearValueChanged();

protected:
    void buildAnswer(Reading reading) override;
    QString recordText() const override { return textOf(m_componentItem); }

private:
    static QString textOf(const ComponentItem &item);

    bool m_clearValue = false;
};
