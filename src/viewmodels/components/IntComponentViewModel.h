#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <boost/optional.hpp>

/** A whole number typed by the inspector, optionally followed on the page by its unit. */
class IntComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    IntComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                          TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                          TaskStateManager *taskStateManager);

    /** The factory's maker: the stored number in base 10, the null text without one. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Emits on every write, also of the same text. */
    void setAnswerLiveData(const QString &text);
    void clearComponentItem() override;

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    bool validate(const QString &answer);
    void save() override;
    void onlySaveToDb() override;
    /** Saves at once; the stored value is that of answerLiveData, which the page writes first. */
    void onTextChanged(const QString &s);
    QString placeholder() const;
    QString hintText() const;
    bool hasInputDimension() const { return m_componentItem.hasInputDimension; }
    QString inputDimension() const { return m_componentItem.inputDimensionValue; }

signals:
    void answerLiveDataChanged();

private:
    void setAnswer(const boost::optional<int> &value);

    QString m_answerLiveData;
};
