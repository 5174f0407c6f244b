#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** A yes-or-no confirmation; saved as 1 or 0, so a saved "no" still counts as answered. */
class ConfirmComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    ConfirmComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                              TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                              TaskStateManager *taskStateManager);

    /** The factory's maker: the stored value in decimal, the empty text without one. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    [[nodiscard]] bool clearComponentItem() override;

public slots:
    /** Only keeps the flag; the answer is built from it by save(). */
    void setAnswerLiveData(bool answer);
    bool answerLiveData() const { return m_answerLiveData; }
    void save() override;
    [[nodiscard]] bool onlySaveToDb() override;

signals:
    void answerLiveDataChanged();

protected:
    void showRecordAnswer() override;
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;

private:
    /** The record's value in decimal; the empty text without one. */
    static QString valueText(const ComponentItem &item);

    bool m_answerLiveData;
};
