#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** A date picked on the page, kept as the picker's "dd.MM.yyyy" text and checked against the component's rule. */
class DateComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    DateComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                           TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                           ComponentsViewModel *componentsViewModel);

    /** The factory's maker: the stored ISO date written "dd.MM.yyyy"; an unreadable one as the empty text. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;

    /** Saves the picked date; a reset saves it unchecked. */
    Q_INVOKABLE void onDatePick(const QString &value, bool isReset = false);
    Q_INVOKABLE void clearDate();
    /** The date filter's texts as the server sent them; the page bounds its picker with them. */
    Q_INVOKABLE QString minDate() const { return m_componentItem.dateFilters.dateFrom; }
    Q_INVOKABLE QString maxDate() const { return m_componentItem.dateFilters.dateTo; }

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    bool validate(const QString &answer);
    [[nodiscard]] bool onlySaveToDb() override;

signals:
    void answerLiveDataChanged();

protected:
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;
    /** The pick's road with the text shown: checked, then stored; an emptied text clears the date. */
    void saveShownValue() override { onDatePick(QString(m_answerLiveData), m_answerLiveData.isEmpty()); }
    void showRecordAnswer() override;

private:
    /** The date the field shows for the record's answer, as the page writes it. */
    static QString textOf(const ComponentItem &item);
    void buildAnswer();

    QString m_answerLiveData;
};
