#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <boost/optional.hpp>

/**
 * A decimal number typed by the inspector, optionally followed on the page by its unit. The text it
 * is given is tidied (decimal comma to point, one decimal place for a whole number).
 */
class FloatComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)
    Q_PROPERTY(bool clearValue READ clearValue WRITE setClearValue NOTIFY clearValueChanged)

public:
    FloatComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                            TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                            TaskStateManager *taskStateManager);

    /** The factory's maker: the stored number written exactly, the null text without one. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Emits on every write, also of the same text; empties the text once after clearValue was raised. */
    void setAnswerLiveData(const QString &text);
    /** Only stores the flag; the next write of the text empties it. */
    void setClearValue(bool clearValue) { m_clearValue = clearValue; }
    void clearComponentItem() override;

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    bool clearValue() const { return m_clearValue; }
    bool validate(const QString &answer);
    void save() override;
    void onlySaveToDb() override;
    QString placeholder() const;
    QString hintText() const;
    bool hasInputDimension() const { return m_componentItem.hasInputDimension; }
    QString inputDimension() const { return m_componentItem.inputDimensionValue; }

signals:
    void answerLiveDataChanged();
    void clearValueChanged();

private:
    void setAnswer(const boost::optional<double> &value);

    QString m_answerLiveData;
    bool m_clearValue = false;
};
