#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** A date and a time, edited on the page as two halves and kept as one text "date time". */
class CalendarComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)
    Q_PROPERTY(QString time READ time)
    Q_PROPERTY(QString date READ date)

public:
    CalendarComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                               TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                               ComponentsViewModel *componentsViewModel);

    /**
     * The factory's maker: the stored text; an unanswered component is first given the local time a
     * minute ahead, written into the stored answer object itself.
     */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;

    /** Saves the joined halves once they check out. */
    Q_INVOKABLE void onDateAndTimePick(const QString &date, const QString &time);
    Q_INVOKABLE void clearDateAndTime();
    /** Checks the joined halves without taking them. */
    Q_INVOKABLE bool validate(const QString &date, const QString &time);

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    /** "dd.MM.yyyy" of the answer text read as a local date-time; empty when unreadable. */
    QString date() const;
    /** "H:mm" of the answer text read as a local date-time; empty when unreadable. */
    QString time() const;
    bool validate(const QString &answer);

signals:
    void answerLiveDataChanged();

protected:
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;
    /** The pick's road with the text shown: checked, then stored. */
    void saveShownValue() override;
    void showRecordAnswer() override;

private:
    /** The text the field shows for the record's answer; an empty answer is offered a minute from now. */
    static QString textOf(const ComponentItem &item);
    void buildAnswer();

    QString m_answerLiveData;
};
